#include "sheets/score_sheet.h"

#include <algorithm>
#include <array>
#include <set>

#include "records/key_index.h"
#include "sheets/column_names.h"
#include "sheets/csv_reader.h"
#include "sheets/date_column.h"
#include "sheets/golfer_fields.h"
#include "sheets/json_reader.h"
#include "sheets/name_cell.h"
#include "sheets/person_name.h"
#include "sheets/repeated_findings.h"
#include "sheets/results_columns.h"
#include "sheets/sheet_cells.h"
#include "sheets/sheet_encoding.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

using Kind = ResultsColumn::Kind;

// A row's cells by what a posting reads from them; an empty slot is a column the sheet lacks.
struct Cells {
  std::optional<FieldValue> Key, Last, First, Name, Date;
  std::optional<FieldValue> Rating;  // the rating of every round without its own
  std::array<std::optional<FieldValue>, RoundCount> Scores;
  std::array<std::optional<FieldValue>, RoundCount> Ratings;
};

// The slot of a column; nothing for one a posting does not read (or a round past golf's 20).
std::optional<FieldValue>* SlotOf(Cells& cells, const ResultsColumn& column) {
  const bool inRange = column.Round >= 1 && column.Round <= RoundCount;
  switch (column.What) {
    case Kind::KeyName:
      return &cells.Key;
    case Kind::LastName:
      return &cells.Last;
    case Kind::FirstName:
      return &cells.First;
    case Kind::Name:
      return &cells.Name;
    case Kind::Date:
      return &cells.Date;
    case Kind::Score:
      return inRange ? &cells.Scores[size_t(column.Round - 1)] : nullptr;
    case Kind::Rating:
      if (column.Round == 0) return &cells.Rating;
      return inRange ? &cells.Ratings[size_t(column.Round - 1)] : nullptr;
    default:
      return nullptr;
  }
}

bool IsRead(const ResultsColumn& column) {
  Cells cells;
  return SlotOf(cells, column) != nullptr;
}

bool IsBlank(const std::optional<FieldValue>& value) {
  return IsBlankValue(value ? &*value : nullptr);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

struct RowReader {
  ScoreSheet& Sheet;
  const ScoreSheetRules& Rules;
  int Rounded = 0;
  long FirstRounded = 0;
  // Without --date-order, the dates that wait for the order their column shows.
  DateColumn Dates = {};

  void Refuse(ScoreRow& row, const FieldValue* value, const std::string& column,
              const std::string& message) {
    // Named by the golfer once the key is known, as the roster import names its golfers.
    Sheet.Refusals.push_back({Sheet.Name, value ? value->Line : row.Line,
                              value ? value->Label : column, message, Cp437ToUtf8(row.Key)});
    row.Refused = true;
  }

  bool IsText(ScoreRow& row, const std::optional<FieldValue>& value, const char* column) {
    if (value->Type != FieldValue::Kind::Bool) return true;
    Refuse(row, &*value, column, "must be a text, not " + value->Text);
    return false;
  }

  // The cell's text trimmed, UTF-8; nothing after a refusal.
  std::optional<std::string> Text(ScoreRow& row, const std::optional<FieldValue>& value,
                                  const char* column) {
    if (IsBlank(value)) return std::string();
    if (!IsText(row, value, column)) return std::nullopt;
    return TrimmedCell(value->Text);
  }

  // A name in code page 437 as the roster import writes it with --transliterate --shorten, and
  // as it is before the cut; nothing after a refusal (a text no writing can store).
  struct NameText {
    std::string Cut;
    std::string Full;
  };
  std::optional<NameText> Written(ScoreRow& row, const FieldValue& value, const char* column,
                                  const std::string& text, size_t width) {
    const WrittenName written = WriteName(text, width, {true, true});
    if (!written.Stored) {
      const TextProblem& problem = written.Problem;
      Refuse(row, &value, column,
             problem.Kind == TextProblemKind::NotUtf8 ? problem.Text
                                                      : Quoted(text) + " " + problem.Text);
      return std::nullopt;
    }
    return NameText{*written.Stored, written.Full};
  }

  // A key for the row: the first one it is known by, or one more to try.
  static void AddKey(ScoreRow& row, const std::string& key) {
    if (row.Key.empty()) {
      row.Key = key;
    } else if (key != row.Key &&
               std::find(row.OtherKeys.begin(), row.OtherKeys.end(), key) == row.OtherKeys.end()) {
      row.OtherKeys.push_back(key);
    }
  }

  // The keys of a last and a first name: the one the roster import makes of the names as
  // written, then the one of the names in full, as golf's own screens may have been given them.
  static void AddKeysOf(ScoreRow& row, const NameText& last, const NameText& first) {
    AddKey(row, KeyAsCompared(KeyFromNames(last.Cut, first.Cut)));
    AddKey(row, KeyAsCompared(KeyFromNames(last.Full, first.Full)));
    for (NameParts parts : {NameParts{last.Cut, first.Cut}, NameParts{last.Full, first.Full}}) {
      bool known = false;
      for (const NameParts& had : row.Names)
        known = known || (had.Last == parts.Last && had.First == parts.First);
      if (!known) row.Names.push_back(std::move(parts));
    }
  }

  // One Name cell: the keys of the split the roster import makes, and those of every other
  // split between first and last name, which the posting tries as well.
  bool ReadName(ScoreRow& row, const std::optional<FieldValue>& value) {
    if (IsBlank(value)) return true;
    if (!IsText(row, value, "Name")) return false;
    for (const NameParts& split : NameSplits(value->Text)) {
      const auto last = Written(row, *value, "Name", split.Last, LastNameWidth);
      const auto first =
          last ? Written(row, *value, "Name", split.First, FirstNameWidth) : std::nullopt;
      if (!last || !first) return false;
      AddKeysOf(row, *last, *first);
    }
    row.Given = TrimmedCell(value->Text);
    return true;
  }

  // A name's cell written so; empty for a blank one, nothing after a refusal.
  std::optional<NameText> WrittenCell(ScoreRow& row, const std::optional<FieldValue>& value,
                                      const char* column, size_t width) {
    std::optional<std::string> text = Text(row, value, column);
    if (!text) return std::nullopt;
    if (text->empty()) return NameText{};
    return Written(row, *value, column, *text, width);
  }

  // The golfer's key as the roster import stores it: the key name, or one made from the names.
  void ReadKey(ScoreRow& row, const Cells& cells) {
    const auto key = WrittenCell(row, cells.Key, "KeyName", KeyNameWidth);
    if (!key) return;
    if (!key->Cut.empty()) {
      row.Key = KeyAsCompared(key->Cut);
    } else if (!cells.Name || (cells.Last && cells.First)) {
      // As the roster import reads a sheet: last and first name beside a Name column are read;
      // with only one of them beside it, the Name is.
      const auto last = WrittenCell(row, cells.Last, "LastName", LastNameWidth);
      const auto first = WrittenCell(row, cells.First, "FirstName", FirstNameWidth);
      if (!last || !first) return;
      AddKeysOf(row, *last, *first);
      row.Given =
          Cp437ToUtf8(last->Full) + (first->Full.empty() ? "" : ", ") + Cp437ToUtf8(first->Full);
    } else if (!ReadName(row, cells.Name)) {
      return;
    }
    if (row.Key.empty()) {
      Refuse(row, nullptr, "KeyName", "no key name, and no last or first name to make one from");
    }
  }

  std::optional<int16_t> Number(ScoreRow& row, const std::optional<FieldValue>& value,
                                const char* column) {
    if (value->Type == FieldValue::Kind::Bool) {
      Refuse(row, &*value, column, "must be a number, not " + value->Text);
      return std::nullopt;
    }
    NumberRead read = ReadCellNumber(value->Text, -32768, 32767);
    if (!read.Number) {
      Refuse(row, &*value, column,
             Quoted(TrimmedCell(value->Text)) +
                 (read.Problem == NumberProblem::OutOfRange
                      ? " is out of range: golf keeps whole numbers from -32768 to 32767"
                      : " is not a number"));
      return std::nullopt;
    }
    if (read.Number->Rounded && Rounded++ == 0) FirstRounded = value->Line;
    return static_cast<int16_t>(read.Number->Value);
  }

  // The row's date as golf shows dates; the text for the sheet's contents in shown.
  void ReadDate(ScoreRow& row, const Cells& cells, std::string& shown) {
    if (IsBlank(cells.Date)) {
      row.Date = Rules.Date;
      return;
    }
    const FieldValue& value = *cells.Date;
    if (value.Type != FieldValue::Kind::Text) {
      Refuse(row, &value, value.Label, Quoted(value.Text) + " is not a date");
      return;
    }
    const DateRead read = ReadCellDate(value.Text, Rules.Dates);
    if (Dates.Keep(Sheet.Rows.size(), value.Line, value.Label, value.Text, read) &&
        read.Ambiguous) {
      // Read once the whole column has shown its order; the cell stands for it till then.
      shown = TrimmedCell(value.Text);
      return;
    }
    if (!read.Problem.empty()) {
      Refuse(row, &value, value.Label, read.Problem);
    } else if (!read.IsDate) {
      Refuse(row, &value, value.Label, NotADate(read.Text));
    } else {
      row.Date = read.Text;
      shown = read.Text;
    }
  }

  void ReadRow(long line, const Cells& cells) {
    ScoreRow row;
    row.Line = line;
    ReadKey(row, cells);
    std::string date;
    ReadDate(row, cells, date);
    // Each round the row gives, in the order the columns number them: the oldest first.
    struct Played {
      std::optional<int16_t> Score;
      std::optional<int16_t> Rating;
      bool RatingGiven = false;
    };
    std::vector<Played> rounds;
    for (size_t k = 0; k < size_t(RoundCount); ++k) {
      if (IsBlank(cells.Scores[k])) continue;
      Played played;
      played.Score = Number(row, cells.Scores[k], "Score");
      const std::optional<FieldValue>& own = cells.Ratings[k];
      const std::optional<FieldValue>& rating = IsBlank(own) ? cells.Rating : own;
      played.RatingGiven = !IsBlank(rating);
      if (played.RatingGiven) {
        played.Rating = Number(row, rating, "CourseRating");
      } else if (Rules.Rating) {
        played.Rating = Rules.Rating;
      } else {
        Refuse(row, nullptr, "CourseRating", "no course rating, and no --rating for the sheet");
      }
      rounds.push_back(played);
    }
    if (rounds.empty()) {
      Refuse(row, nullptr, "Score", "no score");
      rounds.push_back({});
    }
    auto number = [](const std::optional<int16_t>& n) { return n ? std::to_string(*n) : "?"; };
    for (const Played& played : rounds) {
      ScoreRow round = row;
      if (played.Score && played.Rating) round.Posted = Round{*played.Score, *played.Rating};
      Sheet.Contents += row.Key + '\t' + number(played.Score) + '\t' +
                        (played.RatingGiven ? number(played.Rating) : "") + '\t' + date + '\n';
      Sheet.Rows.push_back(round);
    }
  }

  static std::string NotADate(const std::string& text) {
    return Quoted(text) + " is not a date golf-import can read: write it mm-dd-yy or YYYY-MM-DD";
  }

  // The dates that waited for their column, stored or refused, on every round of their row.
  void SettleWaitingDates() {
    const SettledDates settled = SettleDates(Dates);
    auto eachRound = [&](size_t first, auto&& change) {
      for (size_t r = first; r < Sheet.Rows.size() && Sheet.Rows[r].Line == Sheet.Rows[first].Line;
           ++r)
        change(Sheet.Rows[r]);
    };
    for (const SettledDates::Date& date : settled.Dates) {
      eachRound(date.Row, [&](ScoreRow& row) { row.Date = date.Text; });
    }
    for (const SettledDates::Refusal& refusal : settled.Refusals) {
      auto at = std::find_if(Sheet.Refusals.begin(), Sheet.Refusals.end(),
                             [&](const Finding& f) { return f.Line > refusal.Line; });
      Sheet.Refusals.insert(
          at, {Sheet.Name, refusal.Line, refusal.Label, refusal.Message,
               refusal.WholeColumn ? std::string() : Cp437ToUtf8(Sheet.Rows[refusal.Row].Key)});
    }
    for (size_t row : settled.RefusedRows) {
      eachRound(row, [](ScoreRow& round) { round.Refused = true; });
    }
  }

  void NoteRounded() {
    if (Rounded == 0) return;
    Sheet.Notes.push_back(
        {Sheet.Name, FirstRounded, "",
         std::to_string(Rounded) + (Rounded == 1 ? " number" : " numbers") +
             " with a fraction rounded to a whole one, as golf rounds a typed number (the "
             "first here)"});
  }
};

// Which of a posting's columns a sheet has.
struct GivenColumns {
  bool Key = false, Last = false, First = false, Name = false, Date = false, Rating = false;
  int Rounds = 0;  // the highest round a Score column numbers
  bool Scores = false;

  void Add(const ResultsColumn& column) {
    switch (column.What) {
      case Kind::KeyName:
        Key = true;
        break;
      case Kind::LastName:
        Last = true;
        break;
      case Kind::FirstName:
        First = true;
        break;
      case Kind::Name:
        Name = true;
        break;
      case Kind::Date:
        Date = true;
        break;
      case Kind::Rating:
        Rating = true;
        break;
      case Kind::Score:
        Scores = true;
        Rounds = std::max(Rounds, column.Round);
        break;
      default:
        break;
    }
  }
};

// The columns a sheet must have, whatever its form.
bool HasColumns(ScoreSheet& sheet, const GivenColumns& given, long line,
                const ScoreSheetRules& rules) {
  const size_t before = sheet.Refusals.size();
  if (!given.Key && !(given.Last && given.First) && !given.Name) {
    sheet.Refusals.push_back(
        {sheet.Name, line, "",
         "no KeyName column, nor LastName and FirstName or a Name column to make key names "
         "from"});
  }
  if (!given.Scores) sheet.Refusals.push_back({sheet.Name, line, "", "no Score column"});
  if (!given.Rating && !rules.Rating) {
    sheet.Refusals.push_back(
        {sheet.Name, line, "", "no CourseRating column: give one, or --rating N for every row"});
  }
  if (given.Rounds > 1) {
    // Said, so that a second round is never taken for a column not read.
    sheet.Notes.push_back({sheet.Name, line, "",
                           "rounds 1 to " + std::to_string(given.Rounds) +
                               " of each row posted in the order the columns number them, "
                               "round 1 first as the oldest"});
  }
  return sheet.Refusals.size() == before;
}

// A column a posting cannot read for what it is: the same thing twice, or a round past 20.
std::optional<std::string> ColumnProblem(const ResultsColumn& column,
                                         std::set<std::pair<Kind, int>>& seen) {
  if ((column.What == Kind::Score || column.What == Kind::Rating) && column.Round > RoundCount) {
    return "more than " + std::to_string(RoundCount) + " rounds: golf keeps the " +
           std::to_string(RoundCount) + " most recent";
  }
  if (!IsRead(column)) return std::nullopt;
  if (!seen.insert({column.What, column.Round}).second) return "a second column for the same thing";
  return std::nullopt;
}

// More rows than golf could keep rounds of (20 for each of 1000 golfers) is no results sheet:
// reading on would only fill the memory.
constexpr size_t MostRows = size_t(IndexCapacity) * RoundCount;

void RefuseTooMany(ScoreSheet& sheet, long line) {
  sheet.Refusals.push_back({sheet.Name, line, "",
                            "more than " + std::to_string(MostRows) +
                                " rows, more rounds than golf keeps for a full club; nothing "
                                "after this one was read"});
}

// The header's columns; false, with the refusals, when the sheet cannot be read by them.
bool ReadHeader(const CsvRow& header, ScoreSheet& sheet, const ScoreSheetRules& rules,
                std::vector<ResultsColumn>& columns, std::vector<std::string>& labels) {
  GivenColumns given;
  std::set<std::pair<Kind, int>> seen;
  UnreadNames unread;
  const size_t before = sheet.Refusals.size();
  columns.reserve(header.Fields.size());
  labels.reserve(header.Fields.size());
  for (const CsvField& field : header.Fields) {
    const ResultsColumn column = ResultsColumnOf(field.Text);
    if (auto problem = ColumnProblem(column, seen)) {
      sheet.Refusals.push_back({sheet.Name, header.Line, TrimmedCell(field.Text), *problem});
    }
    given.Add(column);
    if (!IsRead(column) && !IsBlankCell(field.Text)) unread.Add(TrimmedCell(field.Text));
    columns.push_back(column);
    // Only a column read names its cells.
    labels.push_back(IsRead(column) ? TrimmedCell(field.Text) : std::string());
  }
  if (!unread.Empty()) {
    sheet.Notes.push_back({sheet.Name, header.Line, "", "columns not read: " + unread.Listed()});
  }
  return HasColumns(sheet, given, header.Line, rules) && sheet.Refusals.size() == before;
}

void ReadCsvSheet(std::string_view text, ScoreSheet& sheet, RowReader& reader,
                  const ScoreSheetRules& rules) {
  // Saved as UTF-16 (Excel's "Unicode text") or Windows-1252, the sheet is read as UTF-8.
  std::string converted;
  if (!SheetTextOf(text, converted, sheet.Name, sheet.Refusals, sheet.Notes)) return;
  bool header = true;
  bool readable = true;
  size_t rows = 0;
  std::vector<ResultsColumn> columns;
  std::vector<std::string> labels;
  CsvShape shape = ReadCsvRows(text, sheet.Name, [&](CsvRow& row) {
    if (header) {
      header = false;
      readable = ReadHeader(row, sheet, rules, columns, labels);
      return readable;
    }
    if (++rows > MostRows) {
      RefuseTooMany(sheet, row.Line);
      return false;
    }
    Cells cells;
    bool extra = false;
    for (size_t c = 0; c < row.Fields.size(); ++c) {
      CsvField& field = row.Fields[c];
      if (c >= columns.size()) {
        extra = extra || !IsBlankCell(field.Text);
        continue;
      }
      std::optional<FieldValue>* slot = SlotOf(cells, columns[c]);
      if (!slot) continue;
      *slot = FieldValue{FieldValue::Kind::Text, std::move(field.Text), field.Line, labels[c]};
    }
    if (extra) {
      sheet.Refusals.push_back(
          {sheet.Name, row.Line, "",
           "more fields than the header names (" + std::to_string(columns.size()) + ")"});
      return true;
    }
    reader.ReadRow(row.Line, cells);
    return true;
  });
  sheet.Refusals.insert(sheet.Refusals.end(), shape.Problems.begin(), shape.Problems.end());
  if (header) sheet.Refusals.push_back({sheet.Name, 0, "", "no header row: the file is empty"});
}

void ReadJsonSheet(std::string_view text, ScoreSheet& sheet, RowReader& reader,
                   const ScoreSheetRules& rules) {
  // Each name not read is said once, the first few of them; the rest are counted. A member is
  // kept only when it is read, once an object: one for a thing the object has already, or for a
  // round past 20, is refused as it is met (the first few names of those too) and read past, so
  // that objects of thousands of such members cost no more than their text.
  std::set<std::string> unread;
  long moreUnread = 0;
  std::set<std::string> refused;
  FindingsOfAKind problems;
  size_t object = 0;
  std::set<std::pair<Kind, int>> seen;  // the columns of the object being read
  auto wanted = [&](const std::string& member, long line, size_t at) {
    if (at != object) {
      object = at;
      seen.clear();
    }
    const ResultsColumn column = ResultsColumnOf(member);
    if (auto problem = ColumnProblem(column, seen)) {
      if (!refused.count(member) && problems.Keep()) {
        refused.insert(member);
        sheet.Refusals.push_back({sheet.Name, line, member, *problem});
      }
      return false;
    }
    if (IsRead(column)) return true;
    if (unread.count(member)) return false;
    if (unread.size() < size_t(FindingsOfAKind::Kept)) {
      unread.insert(member);
      sheet.Notes.push_back({sheet.Name, line, "", "member not read: " + member});
    } else {
      ++moreUnread;
    }
    return false;
  };
  std::vector<JsonRow> rows = ReadJsonRows(text, sheet.Name, sheet.Refusals, MostRows, wanted);
  if (moreUnread > 0) {
    sheet.Notes.push_back(
        {sheet.Name, 0, "", std::to_string(moreUnread) + " more members of other names not read"});
  }
  if (problems.More() > 0) {
    sheet.Refusals.push_back(
        {sheet.Name, 0, "",
         std::to_string(problems.More()) + " more members refused as those named are"});
  }
  GivenColumns given;
  std::vector<Cells> all;
  all.reserve(rows.size());
  const size_t before = sheet.Refusals.size();
  for (JsonRow& row : rows) {
    Cells cells;
    for (FieldValue& member : row.Members) {
      const ResultsColumn column = ResultsColumnOf(member.Label);
      // Only members read are kept (wanted above): each has its slot.
      std::optional<FieldValue>* slot = SlotOf(cells, column);
      if (!slot) continue;
      given.Add(column);
      *slot = std::move(member);
    }
    all.push_back(std::move(cells));
  }
  if (rows.empty() || !HasColumns(sheet, given, 0, rules) || sheet.Refusals.size() != before ||
      problems.Count > 0)
    return;
  for (size_t r = 0; r < rows.size(); ++r) reader.ReadRow(rows[r].Line, all[r]);
}

}  // namespace

std::optional<std::string> ReadScoreDate(const std::string& cell, DateOrder order,
                                         std::string& problem) {
  const DateRead read = ReadCellDate(cell, order);
  if (!read.Problem.empty()) {
    problem = read.Problem;
    return std::nullopt;
  }
  if (!read.IsDate) {
    problem = RowReader::NotADate(read.Text);
    return std::nullopt;
  }
  return read.Text;
}

ScoreSheet ReadScoreSheet(std::string_view text, const std::string& name,
                          const ScoreSheetRules& rules) {
  ScoreSheet sheet;
  sheet.Name = name;
  RowReader reader{sheet, rules};
  if (LooksLikeJson(text)) {
    ReadJsonSheet(text, sheet, reader, rules);
  } else {
    ReadCsvSheet(text, sheet, reader, rules);
  }
  reader.SettleWaitingDates();
  reader.NoteRounded();
  if (!rules.RatingRounded.empty()) {
    // Said as a cell's rounding is: the rating stored is not the one typed.
    sheet.Notes.push_back({sheet.Name, 0, "",
                           "--rating " + rules.RatingRounded + " rounded to " +
                               std::to_string(*rules.Rating) + ", as golf rounds a typed number"});
  }
  SayOnce(sheet.Refusals);
  return sheet;
}
