/*
 * Builds a golfer record from named input values and holds the text, number and key rules that go
 * with it. BuildGolfer takes one golfer's fields through the texts, the key, the mark, the
 * reserved bytes, the rounds, the count and at last the handicap, which needs the rounds and the
 * count in place. Problems do not stop it: each becomes a refusal or a note in the ImportSource,
 * so one run can report them all, and a refusal also marks the golfer. RefuseRepeatedKeys then
 * compares the golfers of a source with one another.
 */
#include "import/golfer_fields.h"

#include <cstdio>
#include <string_view>

#include "handicap/handicap_of_rounds.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

// Name must be in the form CanonicalName gives, lower case without blanks, or Find will not match
// it.
struct TextField {
  const char* Name;   // as the importer compares it
  const char* Shown;  // as golf-export writes it
  size_t Width;
};

constexpr TextField KeyNameField{"keyname", "KeyName", KeyNameWidth};
constexpr TextField DateField{"date", "Date", DateWidth};
constexpr TextField LastNameField{"lastname", "LastName", LastNameWidth};
constexpr TextField FirstNameField{"firstname", "FirstName", FirstNameWidth};

// One golfer being built: where its findings go.
struct Build {
  // These are references to objects of BuildGolfer and its caller, so a Build must not outlive
  // that call.
  const GolferFields& Fields;
  ImportSource& Source;
  ImportGolfer& Golfer;

  // Reports at the value's own line and label when there is one; a null value falls back to the
  // golfer's line and the given column name.
  void Refuse(const FieldValue* value, const std::string& column, const std::string& message) {
    Source.Refusals.push_back(
        {Source.Name, value ? value->Line : Fields.Line, value ? value->Label : column, message});
    Golfer.Refused = true;
  }
  // Unlike Refuse, this leaves the golfer acceptable.
  void Note(const FieldValue* value, const std::string& column, const std::string& message) {
    Source.Notes.push_back(
        {Source.Name, value ? value->Line : Fields.Line, value ? value->Label : column, message});
  }
};

// Null means the input has no such column; the pointer leads into fields and is good only while
// that map is unchanged.
const FieldValue* Find(const GolferFields& fields, const std::string& name) {
  auto it = fields.Values.find(name);
  return it == fields.Values.end() ? nullptr : &it->second;
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Missing, null and blank text are treated alike. A number or a Bool is not empty, even when it is
// 0 or false.
bool IsEmpty(const FieldValue* value) {
  return !value || value->Type == FieldValue::Kind::Null ||
         (value->Type == FieldValue::Kind::Text && Trimmed(value->Text).empty());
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
  // Control characters appear as their number alone, since printing them could disturb the
  // terminal; the euro sign appears as itself followed by (U+20AC).
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return hex;
  std::string shown = "\"";
  AppendUtf8(shown, cp);
  return shown + "\" (" + hex + ")";
}

// The stored bytes of a text field without trailing blanks; nothing after a refusal.
std::optional<std::string> TextOf(Build& b, const TextField& field) {
  const FieldValue* value = Find(b.Fields, field.Name);
  // An empty string means nothing was given, while no value means refused; BuildGolfer relies on
  // the difference.
  if (IsEmpty(value)) return std::string();
  // A number where a text belongs (a date a program wrote as 20260102) is taken as written.
  if (value->Type == FieldValue::Kind::Bool) {
    b.Refuse(value, field.Shown, "must be a text, not " + value->Text);
    return std::nullopt;
  }
  std::string text = value->Text;
  // golf-export's CSV leads a text a spreadsheet would run as a formula (after any apostrophes
  // typed in front of it) by one more apostrophe; its JSON takes texts as they are.
  const size_t first = text.find_first_not_of('\'');
  if (b.Fields.FromCsv && first != std::string::npos && first > 0 &&
      std::string_view("=+-@\t\r").find(text[first]) != std::string_view::npos) {
    // Just one apostrophe goes: '=A becomes =A and ''=A becomes '=A, but 'Neill keeps its own
    // because N starts no formula.
    text.erase(0, 1);
  }
  TextProblem problem;
  std::optional<std::string> stored = StoredText(text, problem);
  if (!stored) {
    // Bytes that are not UTF-8 are not shown: they would be garbage on the terminal.
    b.Refuse(value, field.Shown,
             problem.Kind == TextProblemKind::NotUtf8 ? problem.Text
                                                      : Quoted(text) + " " + problem.Text);
    return std::nullopt;
  }
  std::string kept = TrimTrailingBlanks(*stored);
  // Measured after conversion, where each character is one byte: José is five bytes in UTF-8 but
  // counts as 4.
  if (kept.size() > field.Width) {
    b.Refuse(value, field.Shown,
             Quoted(TrimTrailingBlanks(text)) + " is " + Characters(kept.size()) +
                 " long; golf keeps at most " + std::to_string(field.Width));
    return std::nullopt;
  }
  return kept;
}

// A number field; nothing when it is empty or refused (refused then says which).
std::optional<int16_t> NumberOf(Build& b, const FieldValue* value, const std::string& column,
                                long minimum, long maximum, bool& refused) {
  // Reset on every call, so the flag tells of the latest call only.
  refused = false;
  if (IsEmpty(value)) return std::nullopt;
  std::optional<long> number;
  if (value->Type == FieldValue::Kind::Number || value->Type == FieldValue::Kind::Text) {
    // A Bool never gets here and so falls into the refusal below.
    number = WholeNumber(value->Text, minimum, maximum);
  }
  if (!number) {
    b.Refuse(value, column,
             Quoted(value->Text) + " is not a whole number from " + std::to_string(minimum) +
                 " to " + std::to_string(maximum));
    refused = true;
    return std::nullopt;
  }
  // The narrowing keeps the value only because the callers' limits lie within -32768 to 32767.
  return static_cast<int16_t>(*number);
}

// Any other text, such as "no" or "x", means unmarked and is not refused.
bool MarkOf(const FieldValue* value) {
  if (IsEmpty(value)) return false;
  std::string text = Trimmed(value->Text);
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text == "*" || text == "true" || text == "yes";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void ReadReserved(Build& b) {
  const FieldValue* value = Find(b.Fields, "reserved");
  if (IsEmpty(value)) return;
  std::string hex = Trimmed(value->Text);
  bool sound = value->Type == FieldValue::Kind::Text && hex.size() == 128;
  // Stops at the first character that is not a digit, so the conversion below never meets the -1
  // of HexDigit.
  for (size_t i = 0; sound && i < hex.size(); ++i) sound = HexDigit(hex[i]) >= 0;
  if (!sound) {
    b.Refuse(value, "Reserved", "must be the 64 reserved bytes as 128 hexadecimal digits");
    return;
  }
  for (size_t i = 0; i < 64; ++i) {
    // Two digits make a byte, the high one first: "1F" gives 1 * 16 + 15 = 31.
    b.Golfer.Record.Reserved[i] =
        static_cast<uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
  }
  // Set only once all 64 bytes are stored; an absent or refused value leaves it as it was.
  b.Golfer.HasReserved = true;
}

// Rounds 1 to 20; returns how many are held (the last that is not 0 and 0).
int ReadRounds(Build& b) {
  int held = 0;
  for (int k = 1; k <= RoundCount; ++k) {
    const std::string n = std::to_string(k);
    const FieldValue* score = Find(b.Fields, "score" + n);
    const FieldValue* rating = Find(b.Fields, "courserating" + n);
    // A round not given keeps the record's initial value and does not end the loop, so later
    // rounds are still read.
    if (IsEmpty(score) && IsEmpty(rating)) continue;
    // One half of a round is refused, not filled with 0, which would be taken as a real score or
    // rating.
    if (IsEmpty(score) != IsEmpty(rating)) {
      const FieldValue* given = IsEmpty(score) ? rating : score;
      b.Refuse(given, given->Label,
               IsEmpty(score) ? "round " + n + " has a course rating and no score"
                              : "round " + n + " has a score and no course rating");
      continue;
    }
    bool refused = false;
    auto s = NumberOf(b, score, "Score" + n, -32768, 32767, refused);
    auto r = NumberOf(b, rating, "CourseRating" + n, -32768, 32767, refused);
    // Tested after both numbers are read, so a round with two bad values gets two refusals.
    if (!s || !r) continue;
    b.Golfer.Record.Rounds[k - 1] = Round{*s, *r};
    // The position of the last filled round, not the number of filled ones: rounds 1 and 4 alone
    // give 4.
    if (*s != 0 || *r != 0) held = k;
  }
  // Columns past the twentieth round are read only to refuse them.
  for (const auto& [name, value] : b.Fields.Values) {
    size_t digits = name.rfind("score", 0) == 0 ? 5 : name.rfind("courserating", 0) == 0 ? 12 : 0;
    // At most four digits may follow the prefix, which keeps stoi within range; a longer name is
    // passed over.
    if (digits == 0 || name.size() == digits || name.size() > digits + 4) continue;
    if (name.find_first_not_of("0123456789", digits) != std::string::npos) continue;
    // "score21" leaves "21" after its 5-letter prefix, and 21 > 20 is refused unless the column is
    // empty for this golfer.
    if (std::stoi(name.substr(digits)) > RoundCount && !IsEmpty(&value)) {
      b.Refuse(&value, value.Label, "more than 20 rounds: golf keeps the 20 most recent");
      // One refusal is enough for a golfer, however many extra columns are filled.
      break;
    }
  }
  return held;
}

// Reads Rounds and TotalScores from the record, so it must run after both are set.
void ComputeStoredHandicap(Build& b) {
  GolferRecord& record = b.Golfer.Record;
  // The calculation would store a count above 20 as 20; the count to date is kept as given.
  record.Handicap = HandicapOfRounds(record.Rounds, record.TotalScores).Handicap;

  const FieldValue* given = Find(b.Fields, "handicap");
  if (IsEmpty(given)) return;
  std::optional<long> number = WholeNumber(given->Text, -32768, 32767);
  // Compared as numbers, so "12.0" agrees with 12. A handicap that is no number gets the same
  // note, not a refusal, because the given value is never stored.
  if (!number || *number != record.Handicap) {
    b.Note(given, "Handicap",
           given->Text + " in the file, " + std::to_string(record.Handicap) +
               " worked out from the rounds; " + std::to_string(record.Handicap) + " is stored");
  }
}

}  // namespace

// Gives file:line: column: message, for instance club.csv:3: Date: and the message; a line of 0 or
// an empty column is left out.
std::string Describe(const Finding& finding) {
  std::string out = finding.File;
  if (finding.Line > 0) out += ':' + std::to_string(finding.Line);
  out += ": ";
  if (!finding.Column.empty()) out += finding.Column + ": ";
  return out + finding.Message;
}

// Makes "Last Name" and "LASTNAME" both "lastname". Only A to Z are lowered; bytes of other
// characters stay as they are.
std::string CanonicalName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return out;
}

// The one form in which keys are compared, so "smith " and "SMITH" are the same golfer. Callers
// must pass both sides through it.
std::string KeyAsCompared(const std::string& key) {
  return TrimTrailingBlanks(UpperCase(key));
}

// Takes an optional sign and digits, with blanks around them, and gives nothing for any other text
// or a value outside the limits; a sign without digits is refused.
std::optional<long> WholeNumber(const std::string& text, long minimum, long maximum) {
  std::string t = Trimmed(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  size_t start = i;
  long value = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    // Checked before each further digit, so the value never exceeds 10000009 and fits even a
    // 32-bit long.
    if (value > 1000000) return std::nullopt;
    value = value * 10 + (t[i++] - '0');
  }
  if (i == start) return std::nullopt;
  // Spreadsheets may write a whole number with decimals: "72.0" and "72,0" are read as 72, while
  // "72.5" stops at the 5 and is refused below.
  if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
    ++i;
    while (i < t.size() && t[i] == '0') ++i;
  }
  if (i != t.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < minimum || value > maximum) return std::nullopt;
  return value;
}

std::optional<std::string> StoredText(const std::string& utf8, TextProblem& problem) {
  std::string out;
  // The loop has no step of its own: DecodeUtf8 moves i past the character it reads.
  for (size_t i = 0; i < utf8.size();) {
    std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp) {
      problem = {TextProblemKind::NotUtf8, "not UTF-8 text (save the sheet as CSV UTF-8)"};
      return std::nullopt;
    }
    std::optional<uint8_t> byte = UnicodeToCp437(*cp);
    // Control characters are refused even where the conversion has a byte for them.
    if (!byte || *cp < 0x20 || *cp == 0x7F) {
      problem = {
          TextProblemKind::NotInCodePage,
          "holds " + ShownCodePoint(*cp) + ", which golf cannot store (code page 437 lacks it)"};
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

ImportGolfer BuildGolfer(const GolferFields& fields, ImportSource& source) {
  ImportGolfer golfer;
  golfer.Line = fields.Line;
  Build b{fields, source, golfer};
  GolferRecord& record = golfer.Record;

  auto key = TextOf(b, KeyNameField);
  auto date = TextOf(b, DateField);
  auto last = TextOf(b, LastNameField);
  auto first = TextOf(b, FirstNameField);
  // Only a key left empty is made up. One that was refused stays refused, and both names must have
  // been read without a refusal.
  if (key && KeyAsCompared(*key).empty() && last && first) {
    // Made from the names as the sample club makes its key names.
    std::string made = *last;
    // The blank goes in only between two names: "Smith" and "Ann" give "Smith Ann", while a first
    // name alone stands without a leading blank.
    if (!made.empty() && !first->empty()) made += ' ';
    made += *first;
    key = TrimTrailingBlanks(made.substr(0, KeyNameField.Width));
  }
  if (key) {
    // Key is the form for comparing and KeyName the one stored. After a refused key name both keep
    // their initial values.
    golfer.Key = KeyAsCompared(*key);
    // A name already refused says why there is no key.
    if (golfer.Key.empty() && last && first) {
      b.Refuse(Find(fields, "keyname"), "KeyName",
               "no key name, and no last or first name to make one from");
    }
    record.KeyName = FitField(UpperCase(*key), KeyNameField.Width);
  }
  if (date) record.Date = FitField(*date, DateField.Width);
  if (last) record.LastName = FitField(*last, LastNameField.Width);
  if (first) record.FirstName = FitField(*first, FirstNameField.Width);
  record.Mark = MarkOf(Find(fields, "marked")) ? '*' : ' ';
  ReadReserved(b);

  const int held = ReadRounds(b);
  bool refused = false;
  const FieldValue* total = Find(fields, "totalscores");
  auto count = NumberOf(b, total, "TotalScores", 0, 32767, refused);
  // Without a usable count, the position of the last filled round is stored, at most 20.
  record.TotalScores = count ? *count : static_cast<int16_t>(held);
  // Noted, not refused: with a count of 5 and 8 rounds given, all 8 are stored but the handicap
  // rests on the first 5.
  if (count && *count < held) {
    b.Note(total, "TotalScores",
           std::to_string(*count) + " is fewer than the " + std::to_string(held) +
               " rounds given; golf counts only the first " + std::to_string(*count) +
               " in the handicap");
  }
  ComputeStoredHandicap(b);
  return golfer;
}

// Run this once all golfers of the source are built. The first golfer with a key keeps it and each
// later one is refused, naming the first one's line even at the third repeat.
void RefuseRepeatedKeys(ImportSource& source) {
  std::map<std::string, long> firstLine;
  for (ImportGolfer& golfer : source.Golfers) {
    // Golfers without a key would otherwise count as repeats of one another.
    if (golfer.Key.empty()) continue;
    // emplace leaves an existing entry alone, so the line of the first golfer stays. A golfer
    // refused for another reason still claims its key.
    auto [it, added] = firstLine.emplace(golfer.Key, golfer.Line);
    if (added) continue;
    source.Refusals.push_back({source.Name, golfer.Line, "KeyName",
                               '"' + Cp437ToUtf8(golfer.Key) + "\" is given twice; line " +
                                   std::to_string(it->second) + " has it already"});
    golfer.Refused = true;
  }
}
