#include "sheets/csv_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "records/key_index.h"
#include "sheets/column_names.h"
#include "sheets/golfer_fields.h"
#include "sheets/sheet_cells.h"
#include "sheets/sheet_encoding.h"

namespace {

std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

// The delimiter used most in the header line outside quotes; a comma when none is.
char FindDelimiter(std::string_view text) {
  std::map<char, int> counts{{',', 0}, {';', 0}, {'\t', 0}};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (!quoted && counts.count(c)) ++counts[c];
  }
  char best = ',';
  for (char c : {';', '\t'}) {
    if (counts[c] > counts[best]) best = c;
  }
  return best;
}

bool HoldsNothing(const CsvRow& row) {
  for (const CsvField& field : row.Fields) {
    if (!field.Text.empty()) return false;
  }
  return true;
}

// Excel's first line "sep=;" names the delimiter; its length with the line end, or 0.
size_t SeparatorLine(std::string_view text, char& delimiter) {
  if (text.substr(0, 4) != "sep=" || text.size() < 5) return 0;
  if (text[4] == '"' || text[4] == '\r' || text[4] == '\n') return 0;
  size_t end = 5;
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  if (end == 5 && end < text.size()) return 0;
  delimiter = text[4];
  return end;
}

// Where a column's cells go in a golfer's fields, worked out once from the header.
struct ColumnSlot {
  enum class To { Nothing, Field, Score, Rating, PastTwenty } Target = To::Nothing;
  size_t Index = 0;
};

std::optional<FieldValue>* SlotIn(GolferFields& fields, const ColumnSlot& slot) {
  switch (slot.Target) {
    case ColumnSlot::To::Field:
      return &fields.Values[slot.Index];
    case ColumnSlot::To::Score:
      return &fields.Scores[slot.Index];
    case ColumnSlot::To::Rating:
      return &fields.Ratings[slot.Index];
    case ColumnSlot::To::PastTwenty:
      return &fields.PastTwenty;
    case ColumnSlot::To::Nothing:
      break;
  }
  return nullptr;
}

// A line end at at: CR LF, LF or CR; its length, or 0.
size_t LineEndAt(std::string_view text, size_t at) {
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  return text[at] == '\n' ? 1 : 0;
}

// A quoted field from its opening quote at i to its closing one, unquoted onto field, i and line
// moved past it; false when it is never closed.
bool ReadQuoted(std::string_view text, size_t& i, long& line, std::string& field) {
  ++i;
  while (i < text.size()) {
    if (text[i] == '"') {
      const bool doubled = i + 1 < text.size() && text[i + 1] == '"';
      i += doubled ? 2 : 1;
      if (!doubled) return true;
      field += '"';
    } else if (size_t n = LineEndAt(text, i)) {
      field.append(text.substr(i, n));
      i += n;
      ++line;
    } else {
      // The run up to the next quote or line end in one append.
      const size_t stop = text.find_first_of("\"\r\n", i);
      const size_t end = stop == std::string_view::npos ? text.size() : stop;
      field.append(text.substr(i, end - i));
      i = end;
    }
  }
  return false;
}

// The row being read, its field being read written in place as its last: a cell is copied once.
struct RowBuilder {
  CsvShape& Table;
  const std::string& Name;
  const std::function<bool(CsvRow&)>& OnRow;
  CsvRow Row;
  CsvField* Field = nullptr;
  // A row wider than a sheet ends the reading: its fields would cost far more than its text.
  bool TooWide = false;
  bool Stopped = false;  // onRow asked for no more

  void Start(long line) {
    Field = &Row.Fields.emplace_back();
    Field->Line = line;
  }
  void Finish() {
    if (Row.Fields.size() != MostCsvColumns + 1 || TooWide) return;
    TooWide = true;
    Table.Problems.push_back({Name, Field->Line, "",
                              "more than " + std::to_string(MostCsvColumns) +
                                  " fields in one row; a sheet holds at most " +
                                  std::to_string(MostCsvColumns) + " columns"});
    Row.Fields.pop_back();
  }
  void EndField(long line) {
    Finish();
    if (!TooWide) Start(line);
  }
  void EndRow(long line) {
    Finish();
    if (!TooWide && !HoldsNothing(Row)) Stopped = !OnRow(Row);
    Row.Line = line;
    Row.Fields.clear();  // keeps its room: rows are mostly as wide as the one before
    Start(line);
  }
};

}  // namespace

CsvShape ReadCsvRows(std::string_view text, const std::string& name,
                     const std::function<bool(CsvRow&)>& onRow) {
  CsvShape table;
  text = WithoutBom(text);
  long line = 1;
  size_t i = 0;
  if (size_t skipped = SeparatorLine(text, table.Delimiter)) {
    i = skipped;
    line = 2;
  } else {
    table.Delimiter = FindDelimiter(text);
  }
  const char delimiter = table.Delimiter;
  // The bytes that end a run of plain text: the delimiter, a quote, a line end.
  std::array<bool, 256> special{};
  for (char c : {delimiter, '"', '\r', '\n'}) special[static_cast<unsigned char>(c)] = true;
  RowBuilder rows{table, name, onRow, {line, {}}};
  rows.Start(line);
  while (i < text.size()) {
    if (rows.Field->Text.empty() && text[i] == '"') {
      const long opened = line;
      if (!ReadQuoted(text, i, line, rows.Field->Text)) {
        // What follows the quote cannot be told apart; the row is left out.
        table.Problems.push_back({name, opened, "", "a double quote opened here is never closed"});
        return table;
      }
      // Text after the closing quote, as some programs write it, is kept with the field.
    } else if (text[i] == delimiter) {
      rows.EndField(line);
      ++i;
      if (rows.TooWide) return table;
    } else if (size_t n = LineEndAt(text, i)) {
      i += n;
      ++line;
      rows.EndRow(line);
      if (rows.TooWide || rows.Stopped) return table;
    } else {
      // Plain text up to the next delimiter, quote or line end in one append.
      size_t end = i + 1;
      while (end < text.size() && !special[static_cast<unsigned char>(text[end])]) ++end;
      rows.Field->Text.append(text.substr(i, end - i));
      i = end;
    }
  }
  rows.EndRow(line);
  return table;
}

namespace {

// The header's map of the columns: where each column's cells go, and its name as written.
struct CsvColumns {
  std::vector<ColumnSlot> Slots;
  std::vector<std::string> Labels;
  std::array<bool, GolferFieldCount> Present{};
};

void RefuseTwice(ImportSource& source, long line, const std::string& label,
                 const std::string& other) {
  source.Refusals.push_back(
      {source.Name, line, label, "the column is there twice (also as \"" + other + "\")"});
}

// Column c's slot, as its name says; a name read as nothing goes on the unread list.
void MapColumn(CsvColumns& columns, size_t c, long line, ImportSource& source,
               UnreadNames& unread) {
  const std::string& label = columns.Labels[c];
  const ColumnMeaning meaning = MeaningOfColumn(label);
  ColumnSlot& slot = columns.Slots[c];
  switch (meaning.What) {
    case ColumnMeaning::Kind::Field:
      if (columns.Present[size_t(meaning.Field)]) {
        // "Surname" beside "Last name": two columns for one field.
        size_t d = 0;
        while (columns.Slots[d].Target != ColumnSlot::To::Field ||
               columns.Slots[d].Index != size_t(meaning.Field))
          ++d;
        RefuseTwice(source, line, label, columns.Labels[d]);
        break;
      }
      slot = {ColumnSlot::To::Field, size_t(meaning.Field)};
      columns.Present[size_t(meaning.Field)] = true;
      break;
    case ColumnMeaning::Kind::Score:
    case ColumnMeaning::Kind::Rating:
      if (meaning.Round > RoundCount) {
        slot = {ColumnSlot::To::PastTwenty, 0};
      } else if (meaning.Round > 0) {
        slot = {meaning.What == ColumnMeaning::Kind::Score ? ColumnSlot::To::Score
                                                           : ColumnSlot::To::Rating,
                size_t(meaning.Round - 1)};
      } else {
        unread.Add(label);
      }
      break;
    case ColumnMeaning::Kind::Ignored:
      break;
    case ColumnMeaning::Kind::Unknown:
      unread.Add(label);
      break;
  }
}

// "Score 1" and "CR 1" both there: the second is the same column twice.
void RefuseRoundsTwice(CsvColumns& columns, long line, ImportSource& source) {
  std::vector<ColumnSlot>& slots = columns.Slots;
  for (size_t c = 0; c < slots.size(); ++c) {
    if (slots[c].Target != ColumnSlot::To::Score && slots[c].Target != ColumnSlot::To::Rating)
      continue;
    for (size_t d = 0; d < c; ++d) {
      if (slots[d].Target == slots[c].Target && slots[d].Index == slots[c].Index) {
        RefuseTwice(source, line, columns.Labels[c], columns.Labels[d]);
        slots[c] = {};
        break;
      }
    }
  }
}

// One Name column and LastName and FirstName say the same: the two are read. With only one of
// them beside it, the Name column is.
void ReadOneNameRule(CsvColumns& columns, UnreadNames& unread) {
  auto has = [&](GolferField field) { return columns.Present[size_t(field)]; };
  if (!has(GolferField::Name) || !(has(GolferField::LastName) || has(GolferField::FirstName))) {
    return;
  }
  const bool both = has(GolferField::LastName) && has(GolferField::FirstName);
  for (size_t c = 0; c < columns.Slots.size(); ++c) {
    if (columns.Slots[c].Target != ColumnSlot::To::Field) continue;
    const auto field = GolferField(columns.Slots[c].Index);
    const bool dropped = both ? field == GolferField::Name
                              : field == GolferField::LastName || field == GolferField::FirstName;
    if (!dropped) continue;
    columns.Slots[c] = {};
    columns.Present[size_t(field)] = false;
    unread.Add(columns.Labels[c]);
  }
}

CsvColumns MapColumns(const CsvRow& header, ImportSource& source) {
  CsvColumns columns;
  columns.Slots.resize(header.Fields.size());
  columns.Labels.resize(header.Fields.size());
  // Each name as compared, with its column; the name as written is kept only for a column read,
  // and columns there twice past the first few are counted: a header of thousands of long names
  // costs no more than its own bytes.
  std::map<std::string, size_t> seen;
  UnreadNames unread;
  FindingsOfAKind twice;
  for (size_t c = 0; c < header.Fields.size(); ++c) {
    std::string label = TrimmedCell(header.Fields[c].Text);
    const std::string canonical = CanonicalName(label);
    if (canonical.empty()) continue;
    auto [other, added] = seen.emplace(canonical, c);
    if (!added) {
      if (twice.Keep())
        RefuseTwice(source, header.Line, label, TrimmedCell(header.Fields[other->second].Text));
      continue;
    }
    columns.Labels[c] = std::move(label);
    MapColumn(columns, c, header.Line, source, unread);
    if (columns.Slots[c].Target == ColumnSlot::To::Nothing) {
      columns.Labels[c].clear();
      columns.Labels[c].shrink_to_fit();
    }
  }
  if (twice.More() > 0) {
    source.Refusals.push_back(
        {source.Name, header.Line, "", std::to_string(twice.More()) + " more columns there twice"});
  }
  RefuseRoundsTwice(columns, header.Line, source);
  ReadOneNameRule(columns, unread);
  if (!unread.Empty()) {
    source.Notes.push_back({source.Name, header.Line, "", "columns not read: " + unread.Listed()});
  }
  return columns;
}

// A sheet with no column to take a golfer's name from is refused as a whole.
bool HasNameColumns(const CsvColumns& columns, ImportSource& source, long line) {
  auto has = [&](GolferField field) { return columns.Present[size_t(field)]; };
  if (has(GolferField::KeyName) || has(GolferField::Name) ||
      (has(GolferField::LastName) && has(GolferField::FirstName))) {
    return true;
  }
  source.Refusals.push_back(
      {source.Name, line, "",
       std::string("no column to take golfers' names from; golf-import reads ") +
           AcceptedNameColumns});
  return false;
}

// The golfer of one row; fields is the same for every row, its slots filled again.
ImportGolfer RowGolfer(CsvRow& row, const CsvColumns& columns, GolferFields& fields,
                       ImportSource& source) {
  const std::vector<ColumnSlot>& slots = columns.Slots;
  const std::vector<std::string>& labels = columns.Labels;
  fields.Line = row.Line;
  bool extra = false;
  for (size_t c = row.Fields.size(); c < slots.size(); ++c) {
    // A missing cell is an empty one; a missing round is no round.
    std::optional<FieldValue>* slot = SlotIn(fields, slots[c]);
    if (slots[c].Target == ColumnSlot::To::Field) {
      *slot = FieldValue{FieldValue::Kind::Text, "", row.Line, labels[c]};
    } else if (slot && slots[c].Target != ColumnSlot::To::PastTwenty) {
      slot->reset();
    }
  }
  fields.PastTwenty.reset();
  for (size_t c = 0; c < row.Fields.size(); ++c) {
    CsvField& field = row.Fields[c];
    if (c >= slots.size()) {
      if (!field.Text.empty()) {
        source.Refusals.push_back(
            {source.Name, field.Line, "",
             "more fields than the header names (" + std::to_string(slots.size()) + ")"});
        extra = true;
        break;
      }
      continue;
    }
    std::optional<FieldValue>* slot = SlotIn(fields, slots[c]);
    if (!slot) continue;
    // Past the twentieth round only the first value given is kept, to refuse it.
    if (slots[c].Target == ColumnSlot::To::PastTwenty && *slot && !IsBlankCell((*slot)->Text))
      continue;
    // A slot keeps its column's name from row to row; only the rounds past 20 share one.
    if (!*slot) *slot = FieldValue{FieldValue::Kind::Text, "", 0, labels[c]};
    if (slots[c].Target == ColumnSlot::To::PastTwenty) (*slot)->Label = labels[c];
    (*slot)->Text = std::move(field.Text);
    (*slot)->Line = field.Line;
  }
  ImportGolfer golfer = BuildGolfer(fields, source);
  golfer.Refused = golfer.Refused || extra;
  return golfer;
}

}  // namespace

void ReadCsvGolfers(std::string_view text, ImportSource& source) {
  // Saved as UTF-16 (Excel's "Unicode text") or Windows-1252, the sheet is read as UTF-8.
  std::string converted;
  if (!SheetTextOf(text, converted, source.Name, source.Refusals, source.Notes)) return;
  // The header's map of the columns is made once; each row after it becomes a golfer as it is
  // read.
  std::optional<CsvColumns> columns;
  bool named = false;
  GolferFields fields;
  fields.FromCsv = true;
  // A row a line, mostly: room for them at once rather than growing golfer by golfer.
  size_t lines = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    ++lines;
  source.Golfers.reserve(std::min<size_t>(lines + 1, 4096));
  long rows = 0;
  CsvShape shape = ReadCsvRows(text, source.Name, [&](CsvRow& row) {
    if (!columns) {
      columns = MapColumns(row, source);
      named = HasNameColumns(*columns, source, row.Line);
      return true;
    }
    if (++rows > IndexCapacity) {
      // Reading on would only make a longer refusal.
      source.Refusals.push_back(
          {source.Name, row.Line, "",
           "more than " + std::to_string(IndexCapacity) + " golfers: " + std::to_string(rows) +
               " rows read, and golf holds at most " + std::to_string(IndexCapacity) +
               "; nothing after this row was read"});
      return false;
    }
    if (named) source.Golfers.push_back(RowGolfer(row, *columns, fields, source));
    return true;
  });
  source.Refusals.insert(source.Refusals.end(), shape.Problems.begin(), shape.Problems.end());
  if (rows > IndexCapacity) return;
  if (!columns && shape.Problems.empty()) {
    source.Refusals.push_back({source.Name, 0, "", "no header row: the file is empty"});
    return;
  }
  FinishGolfers(source);
}
