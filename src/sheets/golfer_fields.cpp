#include "sheets/golfer_fields.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "handicap/handicap_of_rounds.h"
#include "sheets/name_cell.h"
#include "sheets/person_name.h"
#include "sheets/repeated_findings.h"
#include "text/cp437.h"
#include "text/hex.h"
#include "text/text_rules.h"
#include "text/transliterate.h"

namespace {

struct TextField {
  GolferField Field;
  size_t Width;
};

constexpr TextField KeyNameField{GolferField::KeyName, KeyNameWidth};
constexpr TextField DateField{GolferField::Date, DateWidth};
constexpr TextField LastNameField{GolferField::LastName, LastNameWidth};
constexpr TextField FirstNameField{GolferField::FirstName, FirstNameWidth};

// One golfer being built: where its findings go.
struct Build {
  const GolferFields& Fields;
  ImportSource& Source;
  ImportGolfer& Golfer;
  std::string Transliterated = {};  // what --transliterate wrote, for the golfer's note
  std::string Shortened = {};       // what --shorten cut, for another

  void Refuse(const FieldValue* value, const std::string& column, const std::string& message) {
    Source.Refusals.push_back(
        {Source.Name, value ? value->Line : Fields.Line, value ? value->Label : column, message});
    Golfer.Refused = true;
  }
  void Note(const FieldValue* value, const std::string& column, const std::string& message) {
    Source.Notes.push_back(
        {Source.Name, value ? value->Line : Fields.Line, value ? value->Label : column, message});
  }
  const FieldValue* Find(GolferField field) const {
    const auto& value = Fields[field];
    return value ? &*value : nullptr;
  }
};

// A cell of one to four digits, the form nearly every score and rating has; -1 otherwise.
int ShortDigits(const std::string& text) {
  if (text.empty() || text.size() > 4) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string Quoted(const std::string& utf8) {
  return "\"" + utf8 + "\"";
}

std::string Characters(size_t n) {
  return std::to_string(n) + (n == 1 ? " character" : " characters");
}

// A code point of the input, for a message: the character itself where it can be shown.
std::string ShownCodePoint(char32_t cp) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
  if (IsControlCharacter(cp)) return hex;
  std::string shown = "\"";
  AppendUtf8(shown, cp);
  return shown + "\" (" + hex + ")";
}

// A number rounded as golf rounds a typed one; the input's one note says so, with its first.
void NoteRounding(Build& b, const FieldValue* value, const std::string& column, long stored) {
  ImportSource& source = b.Source;
  const int count = ++source.RoundedNumbers;
  std::string message = TrimmedCell(value->Text) + " stored as " + std::to_string(stored) +
                        ": numbers with decimals are rounded as golf rounds a typed number, to "
                        "the nearest whole number and halves to the even one";
  if (count == 1) {
    source.RoundedNote = source.Notes.size();
    source.RoundedFirst = message;
    b.Note(value, column, message);
    return;
  }
  source.Notes[source.RoundedNote].Message =
      source.RoundedFirst + " (" + std::to_string(count) + " numbers of the file rounded)";
}

// Why a text written for a field of width cannot be stored as the command line asks.
std::string WritingRefusal(const WrittenName& written, const std::string& text, size_t width,
                           bool name) {
  if (written.Full.empty()) {
    // Bytes that are not UTF-8 are not shown: they would be garbage on the terminal.
    const TextProblem& problem = written.Problem;
    return problem.Kind == TextProblemKind::NotUtf8 ? problem.Text
                                                    : Quoted(text) + " " + problem.Text;
  }
  return Quoted(TrimTrailingBlanks(text)) + " is " + Characters(written.Full.size()) +
         " long; golf keeps at most " + std::to_string(width) +
         (name ? "; --shorten writes it as " + Quoted(Cp437ToUtf8(written.Shortened))
               : std::string());
}

// The stored bytes of a text without trailing blanks, checked against its field's width; a name
// written by the one rule for names, as the command line asks. Nothing after a refusal. A
// golfer's name (findable) that needs writing is, with FindWritten, written only to find the
// golfer: its refusal waits for the merge.
std::optional<std::string> Fitted(Build& b, const FieldValue* value, const std::string& column,
                                  const std::string& text, size_t width, bool name = false,
                                  bool findable = false) {
  const CellRules& rules = b.Source.Rules;
  const WrittenName written = WriteName(text, width, {rules.Transliterate, name && rules.Shorten});
  if (!written.Stored && findable && rules.FindWritten) {
    const WrittenName found = WriteName(text, width, {true, true});
    if (found.Stored) {
      b.Golfer.Unwritten.push_back({b.Source.Name, value ? value->Line : b.Fields.Line,
                                    value ? value->Label : column,
                                    WritingRefusal(written, text, width, name)});
      return found.Stored;
    }
  }
  if (written.Full.empty() && !written.Stored) {
    b.Refuse(value, column, WritingRefusal(written, text, width, name));
    return std::nullopt;
  }
  if (written.Transliterated) {
    b.Transliterated += (b.Transliterated.empty() ? "" : ", ") + Quoted(text) + " written as " +
                        Quoted(Cp437ToUtf8(written.Full));
  }
  if (written.TooLong && written.Stored) {
    b.Shortened += (b.Shortened.empty() ? "" : ", ") + Quoted(Cp437ToUtf8(written.Full)) +
                   " written as " + Quoted(Cp437ToUtf8(*written.Stored));
  } else if (written.TooLong) {
    b.Refuse(value, column, WritingRefusal(written, text, width, name));
    return std::nullopt;
  }
  return written.Stored;
}

// The text of a field as the input gives it: a CSV cell without its blanks at either end and
// without the apostrophe golf-export leads a formula-like text with.
std::optional<std::string> InputText(Build& b, const FieldValue* value, const char* column) {
  // A number where a text belongs (a date a program wrote as 20260102) is taken as written.
  if (value->Type == FieldValue::Kind::Bool) {
    b.Refuse(value, column, "must be a text, not " + value->Text);
    return std::nullopt;
  }
  if (!b.Fields.FromCsv) return value->Text;
  std::string text = TrimmedCell(value->Text);
  // golf-export's CSV leads a text a spreadsheet would run as a formula (after any apostrophes
  // typed in front of it) by one more apostrophe; its JSON takes texts as they are.
  if (text.starts_with('\'') && ReadAsFormula(text)) text.erase(0, 1);
  return text;
}

// The stored bytes of a text field without trailing blanks; nothing after a refusal.
std::optional<std::string> TextOf(Build& b, const TextField& field) {
  const FieldValue* value = b.Find(field.Field);
  if (IsBlankValue(value)) return std::string();
  const char* column = FieldLabel(field.Field);
  // A text of more characters than the field could hold at 4 bytes each is refused before it
  // is copied again, and said by its length, not shown.
  const size_t start = value->Text.find_first_not_of(" \t");
  const size_t end = value->Text.find_last_not_of(" \t") + 1;
  if (start != std::string::npos && end - start > 4 * field.Width) {
    size_t characters = 0;
    for (size_t i = start; i < end; ++i) characters += (value->Text[i] & 0xC0) != 0x80;
    b.Refuse(value, column,
             "a text of " + Characters(characters) + "; golf keeps at most " +
                 std::to_string(field.Width));
    return std::nullopt;
  }
  std::optional<std::string> text = InputText(b, value, column);
  if (!text) return std::nullopt;
  return Fitted(b, value, column, *text, field.Width, field.Field != GolferField::Date,
                field.Field == GolferField::LastName || field.Field == GolferField::FirstName);
}

// A number field; nothing when it is empty or refused (refused then says which).
std::optional<int16_t> NumberOf(Build& b, const FieldValue* value, const std::string& column,
                                long minimum, long maximum, bool& refused) {
  refused = false;
  if (IsBlankValue(value)) return std::nullopt;
  if (value->Type == FieldValue::Kind::Text) {
    const int n = ShortDigits(value->Text);
    if (n >= 0 && n >= minimum && n <= maximum) return static_cast<int16_t>(n);
  }
  NumberRead read;
  if (value->Type == FieldValue::Kind::Number || value->Type == FieldValue::Kind::Text) {
    read = ReadCellNumber(value->Text, minimum, maximum);
  }
  if (!read.Number) {
    b.Refuse(value, column,
             Quoted(value->Text) +
                 (read.Problem == NumberProblem::OutOfRange ? " is out of range: golf keeps "
                                                            : " is not a number: golf keeps ") +
                 "whole numbers from " + std::to_string(minimum) + " to " +
                 std::to_string(maximum));
    refused = true;
    return std::nullopt;
  }
  if (read.Number->Rounded) NoteRounding(b, value, column, read.Number->Value);
  return static_cast<int16_t>(read.Number->Value);
}

// The date to store: golf-export's own Date as written when its DateISO stands beside it (the
// typed text golf keeps), else a date a spreadsheet writes in golf's form, else the DateISO.
std::optional<std::string> DateOf(Build& b) {
  const FieldValue* date = b.Find(GolferField::Date);
  const FieldValue* iso = b.Find(GolferField::DateIso);
  if (date && iso) return TextOf(b, DateField);
  const FieldValue* value = IsBlankValue(date) ? iso : date;
  if (IsBlankValue(value)) return std::string();
  const char* column = value == date ? "Date" : "DateISO";
  std::optional<std::string> text = InputText(b, value, column);
  if (!text) return std::nullopt;
  DateRead read = ReadCellDate(*text, b.Source.Rules.Dates);
  // Read once the whole column has shown its order.
  const bool waits =
      b.Source.Dates.Keep(b.Source.Golfers.size(), value->Line, value->Label, *text, read);
  if (waits && read.Ambiguous) return std::string();
  if (!read.Problem.empty()) {
    b.Refuse(value, column, read.Problem);
    return std::nullopt;
  }
  return Fitted(b, value, column, read.Text, DateField.Width);
}

// One Name column: "Last, First", or "First Last" with the last word as the last name.
void NamesOf(Build& b, std::optional<std::string>& last, std::optional<std::string>& first) {
  const FieldValue* value = b.Find(GolferField::Name);
  last = std::string();
  first = std::string();
  if (IsBlankValue(value)) return;
  std::optional<std::string> text = InputText(b, value, "Name");
  if (!text) {
    last.reset();
    first.reset();
    return;
  }
  const NameParts parts = SplitNameCell(*text);
  last = Fitted(b, value, "Name", parts.Last, LastNameField.Width, true, true);
  first = Fitted(b, value, "Name", parts.First, FirstNameField.Width, true, true);
}

// A golfer's name as the input gives it, for messages: the key name, or the last and first name,
// letters a to z upper-cased as a key is.
std::string NameAsGiven(const Build& b) {
  auto given = [&](GolferField field) {
    const FieldValue* value = b.Find(field);
    return value && value->Type == FieldValue::Kind::Text ? TrimmedCell(value->Text)
                                                          : std::string();
  };
  std::string name = given(GolferField::KeyName);
  if (name.empty()) name = given(GolferField::Name);
  if (name.empty()) {
    name = given(GolferField::LastName);
    const std::string first = given(GolferField::FirstName);
    if (!name.empty() && !first.empty()) name += ' ';
    name += first;
  }
  // A text far too long for a key is named by its start: every finding of the golfer holds it.
  if (name.size() > 4 * KeyNameWidth) {
    size_t cut = 4 * KeyNameWidth;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = name.substr(0, cut) + "...";
  }
  return UpperCase(name);
}

bool MarkOf(Build& b) {
  const FieldValue* value = b.Find(GolferField::Marked);
  if (IsBlankValue(value)) return false;
  std::optional<bool> mark = ReadCellMark(value->Text);
  if (!mark) {
    b.Refuse(value, "Marked",
             Quoted(value->Text) +
                 " is not a mark: *, y, yes, x, true or 1 mark a golfer for deletion; an empty "
                 "cell, n, no, false or 0 do not");
    return false;
  }
  return *mark;
}

void ReadReserved(Build& b) {
  const FieldValue* value = b.Find(GolferField::Reserved);
  if (IsBlankValue(value)) return;
  std::string hex = TrimmedCell(value->Text);
  bool sound = value->Type == FieldValue::Kind::Text && hex.size() == 128;
  for (size_t i = 0; sound && i < hex.size(); ++i) sound = HexDigit(hex[i]) >= 0;
  if (!sound) {
    b.Refuse(value, "Reserved", "must be the 64 reserved bytes as 128 hexadecimal digits");
    return;
  }
  for (size_t i = 0; i < 64; ++i) {
    b.Golfer.Record.Reserved[i] =
        static_cast<uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  }
  b.Golfer.HasReserved = true;
}

// Rounds 1 to 20; returns how many are held (the last that is not 0 and 0).
int ReadRounds(Build& b) {
  int held = 0;
  for (int k = 1; k <= RoundCount; ++k) {
    const auto& scoreSlot = b.Fields.Scores[size_t(k - 1)];
    const auto& ratingSlot = b.Fields.Ratings[size_t(k - 1)];
    const FieldValue* score = scoreSlot ? &*scoreSlot : nullptr;
    const FieldValue* rating = ratingSlot ? &*ratingSlot : nullptr;
    // A score and a rating of a few digits each, as nearly every round is: stored at once.
    if (score && rating && score->Type == FieldValue::Kind::Text &&
        rating->Type == FieldValue::Kind::Text) {
      const int s = ShortDigits(score->Text);
      const int r = s >= 0 ? ShortDigits(rating->Text) : -1;
      if (r >= 0) {
        b.Golfer.Given.Rounds = true;
        b.Golfer.Record.Rounds[size_t(k - 1)] = Round{int16_t(s), int16_t(r)};
        if (s != 0 || r != 0) held = k;
        continue;
      }
    }
    const bool noScore = IsBlankValue(score);
    const bool noRating = IsBlankValue(rating);
    if (noScore && noRating) continue;
    b.Golfer.Given.Rounds = true;
    if (noScore != noRating) {
      const std::string n = std::to_string(k);
      const FieldValue* given = noScore ? rating : score;
      b.Refuse(given, given->Label,
               noScore ? "round " + n + " has a course rating and no score"
                       : "round " + n + " has a score and no course rating");
      continue;
    }
    bool refused = false;
    auto s = NumberOf(b, score, score->Label, -32768, 32767, refused);
    auto r = NumberOf(b, rating, rating->Label, -32768, 32767, refused);
    if (!s || !r) continue;
    b.Golfer.Record.Rounds[size_t(k - 1)] = Round{*s, *r};
    if (*s != 0 || *r != 0) held = k;
  }
  // Columns past the twentieth round are read only to refuse them.
  if (b.Fields.PastTwenty && !IsBlankValue(&*b.Fields.PastTwenty)) {
    b.Refuse(&*b.Fields.PastTwenty, b.Fields.PastTwenty->Label,
             "more than 20 rounds: golf keeps the 20 most recent");
  }
  return held;
}

void ComputeStoredHandicap(Build& b) {
  b.Golfer.Record.Handicap = WorkedOutHandicap(b.Golfer.Record);
  const FieldValue* given = b.Find(GolferField::Handicap);
  if (!IsBlankValue(given)) b.Golfer.Handicap = *given;
}

}  // namespace

std::string Describe(const Finding& finding) {
  std::string out = finding.File;
  if (finding.Line > 0) out += ':' + std::to_string(finding.Line);
  out += ": ";
  if (!finding.Golfer.empty()) out += finding.Golfer + ": ";
  if (!finding.Column.empty()) out += finding.Column + ": ";
  return out + finding.Message;
}

int16_t WorkedOutHandicap(const GolferRecord& record) {
  return HandicapOfRounds(record.Rounds, record.TotalScores).Handicap;
}

std::string KeyAsCompared(const std::string& key) {
  return TrimTrailingBlanks(UpperCase(key));
}

std::string ControlCharacterProblem(char32_t cp) {
  return "holds " + ShownCodePoint(cp) + ", a control character, which golf cannot store";
}

std::optional<std::string> StoredText(const std::string& utf8, TextProblem& problem,
                                      std::string* written) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t run = PrintableAsciiEnd(utf8, i);
    if (run > i) {
      out.append(utf8, i, run - i);
      i = run;
      continue;
    }
    std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) {
      problem = {TextProblemKind::NotUtf8, "not UTF-8 text (save the sheet as CSV UTF-8)"};
      return std::nullopt;
    }
    if (IsControlCharacter(*cp)) {
      problem = {TextProblemKind::Control, ControlCharacterProblem(*cp)};
      return std::nullopt;
    }
    // A sheet's no-break space is a blank to whoever typed it, not code page 437's byte 255.
    std::optional<uint8_t> byte = *cp == 0xA0 ? uint8_t(' ') : UnicodeToCp437(*cp);
    if (!byte) {
      size_t after = i;
      const std::optional<char32_t> next =
          after < utf8.size() ? DecodeUtf8(utf8, after) : std::nullopt;
      std::optional<std::string> nearest = NearestCp437(*cp, next.value_or(0));
      if (nearest && written) {
        out += *nearest;
        *written += *nearest;
        continue;
      }
      problem = {
          TextProblemKind::NotInCodePage,
          "holds " + ShownCodePoint(*cp) + ", which golf cannot store (code page 437 lacks it)"};
      if (nearest)
        problem.Text += "; --transliterate writes it as \"" + Cp437ToUtf8(*nearest) + "\"";
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

namespace {

// Which fields the input gives a value for; namesGiven: by LastName or FirstName, not by Name.
void GivenOf(const Build& b, bool namesGiven, GivenFields& given) {
  given.KeyName = !IsBlankValue(b.Find(GolferField::KeyName));
  given.Date =
      !IsBlankValue(b.Find(GolferField::Date)) || !IsBlankValue(b.Find(GolferField::DateIso));
  given.LastName = namesGiven ? !IsBlankValue(b.Find(GolferField::LastName))
                              : !IsBlankValue(b.Find(GolferField::Name));
  given.FirstName = namesGiven ? !IsBlankValue(b.Find(GolferField::FirstName)) : given.LastName;
  given.Marked = !IsBlankValue(b.Find(GolferField::Marked));
}

// The key as given, or made from the names when it is blank.
void StoreKey(Build& b, std::optional<std::string> key, const std::optional<std::string>& last,
              const std::optional<std::string>& first) {
  if (key && KeyAsCompared(*key).empty() && last && first) key = KeyFromNames(*last, *first);
  if (!key) return;
  b.Golfer.Key = KeyAsCompared(*key);
  // A name already refused says why there is no key.
  if (b.Golfer.Key.empty() && last && first) {
    b.Refuse(b.Find(GolferField::KeyName), "KeyName",
             "no key name, and no last or first name to make one from");
  }
  b.Golfer.Record.KeyName = FitField(UpperCase(*key), KeyNameField.Width);
}

// The count of scores: as given, or the rounds held.
void StoreCount(Build& b, int held) {
  bool refused = false;
  const FieldValue* total = b.Find(GolferField::TotalScores);
  auto count = NumberOf(b, total, "TotalScores", 0, 32767, refused);
  b.Golfer.Given.TotalScores = count.has_value();
  b.Golfer.Record.TotalScores = count ? *count : static_cast<int16_t>(held);
  if (count && *count < held) {
    b.Note(total, "TotalScores",
           std::to_string(*count) + " is fewer than the " + std::to_string(held) +
               " rounds given; golf counts only the first " + std::to_string(*count) +
               " in the handicap");
  }
}

// The findings of a golfer name it: by the key, or, where none could be stored, by the names
// the input gives. The findings from firstRefusal and firstNote on are the golfer's.
void NameFindings(Build& b, size_t firstRefusal, size_t firstNote) {
  ImportSource& source = b.Source;
  const std::string name = b.Golfer.Key.empty() ? NameAsGiven(b) : Cp437ToUtf8(b.Golfer.Key);
  b.Golfer.Shown = name;
  for (size_t i = firstRefusal; i < source.Refusals.size(); ++i) source.Refusals[i].Golfer = name;
  for (Finding& unwritten : b.Golfer.Unwritten) unwritten.Golfer = name;
  for (size_t i = firstNote; i < source.Notes.size(); ++i) {
    if (i != source.RoundedNote || source.RoundedNumbers == 0) source.Notes[i].Golfer = name;
  }
}

}  // namespace

ImportGolfer BuildGolfer(const GolferFields& fields, ImportSource& source) {
  ImportGolfer golfer;
  golfer.Line = fields.Line;
  const size_t firstRefusal = source.Refusals.size();
  const size_t firstNote = source.Notes.size();
  Build b{fields, source, golfer};
  GolferRecord& record = golfer.Record;

  auto key = TextOf(b, KeyNameField);
  auto date = DateOf(b);
  std::optional<std::string> last;
  std::optional<std::string> first;
  const bool namesGiven = fields[GolferField::LastName] || fields[GolferField::FirstName];
  if (namesGiven || !fields[GolferField::Name]) {
    last = TextOf(b, LastNameField);
    first = TextOf(b, FirstNameField);
  } else {
    NamesOf(b, last, first);
  }
  GivenOf(b, namesGiven, golfer.Given);
  StoreKey(b, std::move(key), last, first);
  if (date) record.Date = FitField(*date, DateField.Width);
  if (last) record.LastName = FitField(*last, LastNameField.Width);
  if (first) record.FirstName = FitField(*first, FirstNameField.Width);
  record.Mark = MarkOf(b) ? '*' : ' ';
  ReadReserved(b);

  const int held = ReadRounds(b);
  golfer.RoundsHeld = held;
  StoreCount(b, held);
  ComputeStoredHandicap(b);
  if (!b.Transliterated.empty()) {
    b.Note(nullptr, "", b.Transliterated + " (code page 437 lacks the letters; --transliterate)");
  }
  if (!b.Shortened.empty()) {
    b.Note(nullptr, "", b.Shortened + " (longer than golf keeps; --shorten)");
  }
  NameFindings(b, firstRefusal, firstNote);
  return golfer;
}

namespace {

void SettleSourceDates(ImportSource& source) {
  const SettledDates settled = SettleDates(source.Dates);
  for (const SettledDates::Date& date : settled.Dates) {
    source.Golfers[date.Row].Record.Date = FitField(date.Text, DateField.Width);
  }
  for (const SettledDates::Refusal& refusal : settled.Refusals) {
    // Said first of its row's, where the row's other refusals would have put it.
    auto at = std::find_if(source.Refusals.begin(), source.Refusals.end(),
                           [&](const Finding& f) { return f.Line >= refusal.Line; });
    source.Refusals.insert(
        at, {source.Name, refusal.Line, refusal.Label, refusal.Message,
             refusal.WholeColumn ? std::string() : source.Golfers[refusal.Row].Shown});
  }
  for (size_t row : settled.RefusedRows) source.Golfers[row].Refused = true;
}

// A key made from names of letters beyond a to z is found only as they are written: golf
// upper-cases a to z.
void NoteKeyLetters(ImportSource& source) {
  size_t first = source.Golfers.size();
  int keys = 0;
  for (size_t i = 0; i < source.Golfers.size(); ++i) {
    const std::string& key = source.Golfers[i].Key;
    if (source.Golfers[i].Given.KeyName) continue;
    if (std::none_of(key.begin(), key.end(), [](char c) { return (c & 0x80) != 0; })) continue;
    if (keys++ == 0) first = i;
  }
  if (keys == 0) return;
  const ImportGolfer& golfer = source.Golfers[first];
  std::string typed = golfer.Key;
  for (char& c : typed) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  std::string message =
      "golf upper-cases a to z only in key names, as it always has, so their other letters are "
      "typed as they stand here: \"" +
      Cp437ToUtf8(typed) + "\" finds this golfer";
  if (keys > 1)
    message += " (" + std::to_string(keys) + " key names of the file hold such letters)";
  source.Notes.push_back({source.Name, golfer.Line, "", message, Cp437ToUtf8(golfer.Key)});
}

void RefuseRepeatedKeys(ImportSource& source) {
  std::unordered_map<std::string, long> firstLine;
  firstLine.reserve(source.Golfers.size());
  for (ImportGolfer& golfer : source.Golfers) {
    if (golfer.Key.empty()) continue;
    auto [it, added] = firstLine.emplace(golfer.Key, golfer.Line);
    if (added) continue;
    // Made from the names, it is two members of one name, which the sheet has no KeyName to
    // tell apart: said in terms of the names.
    const std::string line = std::to_string(it->second);
    if (golfer.Given.KeyName) {
      source.Refusals.push_back({source.Name, golfer.Line, "KeyName",
                                 "given twice; line " + line + " has it already",
                                 Cp437ToUtf8(golfer.Key)});
    } else {
      source.Refusals.push_back(
          {source.Name, golfer.Line, "",
           "the same name as line " + line +
               ": two golfers of one name; tell them apart with a KeyName column, a key name "
               "of each",
           Cp437ToUtf8(golfer.Key)});
    }
    golfer.Refused = true;
  }
}

}  // namespace

void FinishGolfers(ImportSource& source) {
  SettleSourceDates(source);
  RefuseRepeatedKeys(source);
  NoteKeyLetters(source);
  SayOnce(source.Refusals);
}

bool IsBlankValue(const FieldValue* value) {
  if (!value || value->Type == FieldValue::Kind::Null) return true;
  return value->Type == FieldValue::Kind::Text && IsBlankCell(value->Text);
}
