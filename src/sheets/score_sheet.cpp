#include "sheets/score_sheet.h"

#include <array>
#include <set>

#include "records/key_index.h"
#include "sheets/column_names.h"
#include "sheets/csv_reader.h"
#include "sheets/golfer_fields.h"
#include "sheets/json_reader.h"
#include "sheets/name_cell.h"
#include "sheets/sheet_cells.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

enum Column { Key, Last, First, Name, Score, Rating, Date, Columns };

// The column a name stands for, by the names the roster import accepts (case, blanks and
// punctuation aside); Columns for one a posting does not read.
Column ColumnOf(const std::string& name) {
  const ColumnMeaning meaning = MeaningOfColumn(name);
  switch (meaning.What) {
    case ColumnMeaning::Kind::Field:
      switch (meaning.Field) {
        case GolferField::KeyName:
          return Key;
        case GolferField::LastName:
          return Last;
        case GolferField::FirstName:
          return First;
        case GolferField::Name:
          return Name;
        case GolferField::Date:
        case GolferField::DateIso:
          return Date;
        default:
          return Columns;
      }
    case ColumnMeaning::Kind::Score:
      return meaning.Round <= 1 ? Score : Columns;
    case ColumnMeaning::Kind::Rating:
      return meaning.Round <= 1 ? Rating : Columns;
    default:
      return Columns;
  }
}

using Cells = std::array<std::optional<FieldValue>, Columns>;

bool IsBlank(const std::optional<FieldValue>& value) {
  return !value || value->Type == FieldValue::Kind::Null ||
         (value->Type == FieldValue::Kind::Text && IsBlankCell(value->Text));
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

struct RowReader {
  ScoreSheet& Sheet;
  const ScoreSheetRules& Rules;
  int Rounded = 0;
  long FirstRounded = 0;

  void Refuse(ScoreRow& row, const FieldValue* value, const std::string& column,
              const std::string& message) {
    // Named by the golfer once the key is known, as the roster import names its golfers.
    Sheet.Refusals.push_back({Sheet.Name, value ? value->Line : row.Line,
                              value ? value->Label : column, message, Cp437ToUtf8(row.Key)});
    row.Refused = true;
  }

  // A text of the cell as code-page-437 bytes; nothing after a refusal.
  std::optional<std::string> Stored(ScoreRow& row, const FieldValue& value, const char* column,
                                    const std::string& text) {
    TextProblem problem;
    std::optional<std::string> stored = StoredText(text, problem);
    if (!stored) {
      Refuse(row, &value, column,
             problem.Kind == TextProblemKind::NotUtf8 ? problem.Text
                                                      : Quoted(text) + " " + problem.Text);
    }
    return stored;
  }

  bool IsText(ScoreRow& row, const std::optional<FieldValue>& value, const char* column) {
    if (value->Type != FieldValue::Kind::Bool) return true;
    Refuse(row, &*value, column, "must be a text, not " + value->Text);
    return false;
  }

  // The cell as code-page-437 bytes, trimmed; nothing after a refusal.
  std::optional<std::string> Text(ScoreRow& row, const std::optional<FieldValue>& value,
                                  const char* column) {
    if (IsBlank(value)) return std::string();
    if (!IsText(row, value, column)) return std::nullopt;
    return Stored(row, *value, column, TrimmedCell(value->Text));
  }

  // The last and first name of one Name cell, split as the roster import splits it.
  bool SplitName(ScoreRow& row, const std::optional<FieldValue>& value,
                 std::optional<std::string>& last, std::optional<std::string>& first) {
    if (IsBlank(value)) return true;
    if (!IsText(row, value, "Name")) return false;
    const NameParts parts = SplitNameCell(value->Text);
    last = Stored(row, *value, "Name", parts.Last);
    first = Stored(row, *value, "Name", parts.First);
    return last && first;
  }

  // The golfer's key as typed at a look-up: the key name, or one made from the names.
  void ReadKey(ScoreRow& row, const Cells& cells) {
    auto key = Text(row, cells[Key], "KeyName");
    std::optional<std::string> last = std::string();
    std::optional<std::string> first = std::string();
    // As the roster import reads a sheet: last and first name beside a Name column are read;
    // with only one of them beside it, the Name is.
    if (!cells[Name] || (cells[Last] && cells[First])) {
      last = Text(row, cells[Last], "LastName");
      first = Text(row, cells[First], "FirstName");
    } else if (!SplitName(row, cells[Name], last, first)) {
      return;
    }
    if (!key || !last || !first) return;
    // Cut to the 30 characters golf keeps, as a key made from long names was stored.
    row.Key = KeyAsCompared(
        (key->empty() ? KeyFromNames(*last, *first) : *key).substr(0, size_t(KeyNameWidth)));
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
             Quoted(TrimmedCell(value->Text)) + (read.Problem == NumberProblem::OutOfRange
                                                     ? " is not a whole number from -32768 to 32767"
                                                     : " is not a number"));
      return std::nullopt;
    }
    if (read.Number->Rounded && Rounded++ == 0) FirstRounded = value->Line;
    return static_cast<int16_t>(read.Number->Value);
  }

  void ReadRow(long line, const Cells& cells) {
    ScoreRow row;
    row.Line = line;
    ReadKey(row, cells);
    std::optional<int16_t> score;
    std::optional<int16_t> rating;
    if (IsBlank(cells[Score])) {
      Refuse(row, nullptr, "Score", "no score");
    } else {
      score = Number(row, cells[Score], "Score");
    }
    const bool ratingGiven = !IsBlank(cells[Rating]);
    if (ratingGiven) {
      rating = Number(row, cells[Rating], "CourseRating");
    } else if (Rules.Rating) {
      rating = Rules.Rating;
    } else {
      Refuse(row, nullptr, "CourseRating", "no course rating, and no --rating for the sheet");
    }
    if (score && rating) row.Posted = Round{*score, *rating};
    const bool dateGiven = !IsBlank(cells[Date]);
    if (dateGiven) {
      const FieldValue& value = *cells[Date];
      std::string problem;
      row.Date = value.Type == FieldValue::Kind::Text
                     ? ReadScoreDate(value.Text, problem)
                     : (problem = Quoted(value.Text) + " is not a date", std::nullopt);
      if (!row.Date) Refuse(row, &value, value.Label, problem);
    } else {
      row.Date = Rules.Date;
    }
    auto number = [](const std::optional<int16_t>& n) { return n ? std::to_string(*n) : "?"; };
    Sheet.Contents += row.Key + '\t' + number(score) + '\t' + (ratingGiven ? number(rating) : "") +
                      '\t' + (dateGiven && row.Date ? *row.Date : "") + '\n';
    Sheet.Rows.push_back(row);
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

// The columns a sheet must have, whatever its form.
bool HasColumns(ScoreSheet& sheet, const std::array<bool, Columns>& given, long line,
                const ScoreSheetRules& rules) {
  const size_t before = sheet.Refusals.size();
  if (!given[Key] && !(given[Last] && given[First]) && !given[Name]) {
    sheet.Refusals.push_back(
        {sheet.Name, line, "",
         "no KeyName column, nor LastName and FirstName or a Name column to make key names "
         "from"});
  }
  if (!given[Score]) sheet.Refusals.push_back({sheet.Name, line, "", "no Score column"});
  if (!given[Rating] && !rules.Rating) {
    sheet.Refusals.push_back(
        {sheet.Name, line, "", "no CourseRating column: give one, or --rating N for every row"});
  }
  return sheet.Refusals.size() == before;
}

bool LooksLikeJson(std::string_view text) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  at = text.find_first_not_of(" \t\r\n", at);
  return at != std::string_view::npos && text[at] == '[';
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
                std::vector<Column>& columns, std::vector<std::string>& labels) {
  std::array<bool, Columns> given{};
  UnreadNames unread;
  columns.reserve(header.Fields.size());
  labels.reserve(header.Fields.size());
  for (const CsvField& field : header.Fields) {
    const Column c = ColumnOf(field.Text);
    if (c != Columns && given[c]) {
      sheet.Refusals.push_back(
          {sheet.Name, header.Line, TrimmedCell(field.Text), "a second column for the same thing"});
    }
    if (c != Columns) given[c] = true;
    if (c == Columns && !IsBlankCell(field.Text)) unread.Add(TrimmedCell(field.Text));
    columns.push_back(c);
    // Only a column read names its cells.
    labels.push_back(c == Columns ? std::string() : TrimmedCell(field.Text));
  }
  if (!unread.Empty()) {
    sheet.Notes.push_back({sheet.Name, header.Line, "", "columns not read: " + unread.Listed()});
  }
  return HasColumns(sheet, given, header.Line, rules);
}

void ReadCsvSheet(std::string_view text, ScoreSheet& sheet, RowReader& reader,
                  const ScoreSheetRules& rules) {
  bool header = true;
  bool readable = true;
  size_t rows = 0;
  std::vector<Column> columns;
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
      if (columns[c] == Columns) continue;
      cells[columns[c]] =
          FieldValue{FieldValue::Kind::Text, std::move(field.Text), field.Line, labels[c]};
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
  // Each name not read is said once, the first few of them; the rest are counted.
  std::set<std::string> unread;
  long moreUnread = 0;
  auto wanted = [&](const std::string& member, long line) {
    if (ColumnOf(member) != Columns) return true;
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
  std::array<bool, Columns> given{};
  std::vector<Cells> all;
  all.reserve(rows.size());
  for (JsonRow& row : rows) {
    Cells cells;
    for (FieldValue& member : row.Members) {
      const Column c = ColumnOf(member.Label);
      given[c] = true;
      cells[c] = std::move(member);
    }
    all.push_back(std::move(cells));
  }
  if (rows.empty() || !HasColumns(sheet, given, 0, rules)) return;
  for (size_t r = 0; r < rows.size(); ++r) reader.ReadRow(rows[r].Line, all[r]);
}

int TwoDigits(const std::string& text, size_t at) {
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

bool IsDay(int year, int month, int day) {
  static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > Days[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day != 29 || leap;
}

}  // namespace

std::optional<std::string> ReadScoreDate(const std::string& cell, std::string& problem) {
  const std::string text = TrimmedCell(cell);
  if (text.size() == 8 && text[2] == '-' && text[5] == '-') {
    const int month = TwoDigits(text, 0);
    const int day = TwoDigits(text, 3);
    const int year = TwoDigits(text, 6);
    // Two digits of the year are read back as golf-export reads them: 00-69 as 20xx.
    if (year >= 0 && IsDay(year < 70 ? 2000 + year : 1900 + year, month, day)) return text;
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    DateRead read = ReadCellDate(text, DateOrder::Unknown);
    if (!read.Problem.empty()) {
      problem = read.Problem;
      return std::nullopt;
    }
    if (read.Text != text) return read.Text;
  }
  problem = Quoted(text) + " is not a date golf-import can read: write it mm-dd-yy or YYYY-MM-DD";
  return std::nullopt;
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
  reader.NoteRounded();
  if (!rules.RatingRounded.empty()) {
    // Said as a cell's rounding is: the rating stored is not the one typed.
    sheet.Notes.push_back({sheet.Name, 0, "",
                           "--rating " + rules.RatingRounded + " rounded to " +
                               std::to_string(*rules.Rating) + ", as golf rounds a typed number"});
  }
  return sheet;
}
