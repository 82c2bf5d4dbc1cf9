#include "import/csv_reader.h"

#include <map>

#include "import/golfer_fields.h"
#include "records/key_index.h"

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

// Known names, read or read and ignored; the rest are named once as not read.
bool IsKnown(const std::string& name) {
  static const char* const Names[] = {
      "keyname",  "date",     "lastname",     "firstname",          "marked", "totalscores",
      "handicap", "reserved", "recordnumber", "recomputedhandicap", "dateiso"};
  for (const char* known : Names) {
    if (name == known) return true;
  }
  for (const char* prefix : {"score", "courserating"}) {
    std::string p = prefix;
    if (name.size() > p.size() && name.size() <= p.size() + 4 && name.rfind(p, 0) == 0 &&
        name.find_first_not_of("0123456789", p.size()) == std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

CsvTable ReadCsvTable(std::string_view text, const std::string& name, size_t mostRows) {
  CsvTable table;
  text = WithoutBom(text);
  table.Delimiter = FindDelimiter(text);
  const char delimiter = table.Delimiter;
  long line = 1;
  size_t i = 0;
  CsvRow row{line, {}};
  CsvField field{"", line};
  // A row wider than a sheet ends the reading: its fields would cost far more than its text.
  bool tooWide = false;
  auto endField = [&] {
    if (row.Fields.size() == MostCsvColumns && !tooWide) {
      tooWide = true;
      table.Problems.push_back({name, field.Line, "",
                                "more than " + std::to_string(MostCsvColumns) +
                                    " fields in one row; a sheet holds at most " +
                                    std::to_string(MostCsvColumns) + " columns"});
    }
    if (!tooWide) row.Fields.push_back(std::move(field));
    field = CsvField{"", line};
  };
  auto endRow = [&] {
    endField();
    if (!HoldsNothing(row)) table.Rows.push_back(std::move(row));
    row = CsvRow{line, {}};
    field.Line = line;
  };
  // A line end at i: CR LF, LF or CR; its length, or 0.
  auto lineEnd = [&](size_t at) -> size_t {
    if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
    return text[at] == '\n' ? 1 : 0;
  };
  while (i < text.size()) {
    if (field.Text.empty() && text[i] == '"') {
      // A quoted field, to its closing quote.
      const long opened = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field.Text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        if (size_t n = lineEnd(i)) {
          field.Text.append(text.substr(i, n));
          i += n;
          ++line;
          continue;
        }
        field.Text += text[i++];
      }
      if (!closed) {
        // What follows the quote cannot be told apart; the row is left out.
        table.Problems.push_back({name, opened, "", "a double quote opened here is never closed"});
        return table;
      }
      // Text after the closing quote, as some programs write it, is kept with the field.
      continue;
    }
    if (text[i] == delimiter) {
      endField();
      ++i;
      if (tooWide) return table;
      continue;
    }
    if (size_t n = lineEnd(i)) {
      i += n;
      ++line;
      endRow();
      if (tooWide) return table;
      if (table.Rows.size() == mostRows) return table;
      continue;
    }
    field.Text += text[i++];
  }
  endRow();
  return table;
}

void ReadCsvGolfers(std::string_view text, ImportSource& source) {
  // Saved as UTF-16 or UTF-32 (Excel's "Unicode text"), every other byte would be read as zero.
  for (std::string_view mark : {std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF"),
                                std::string_view("\0\0\xFE\xFF", 4)}) {
    if (text.substr(0, mark.size()) == mark) {
      source.Refusals.push_back({source.Name, 0, "", "not UTF-8 (save the sheet as CSV UTF-8)"});
      return;
    }
  }
  // The header, the most golfers a club holds, and one more to know there are too many.
  CsvTable table = ReadCsvTable(text, source.Name, size_t(IndexCapacity) + 2);
  source.Refusals.insert(source.Refusals.end(), table.Problems.begin(), table.Problems.end());
  if (table.Rows.empty() && table.Problems.empty()) {
    source.Refusals.push_back({source.Name, 0, "", "no header row: the file is empty"});
    return;
  }
  if (table.Rows.empty()) return;
  const CsvRow& header = table.Rows.front();
  std::vector<std::string> names;
  std::map<std::string, std::string> seen;
  std::string unread;
  for (const CsvField& field : header.Fields) {
    std::string canonical = CanonicalName(field.Text);
    if (!canonical.empty() && seen.count(canonical)) {
      source.Refusals.push_back(
          {source.Name, header.Line, field.Text,
           "the column is there twice (also as \"" + seen[canonical] + "\")"});
    }
    if (!canonical.empty()) seen.emplace(canonical, field.Text);
    if (!canonical.empty() && !IsKnown(canonical))
      unread += (unread.empty() ? "" : ", ") + field.Text;
    names.push_back(canonical);
  }
  if (!unread.empty()) {
    source.Notes.push_back({source.Name, header.Line, "", "columns not read: " + unread});
  }
  if (!seen.count("keyname") && !(seen.count("lastname") && seen.count("firstname"))) {
    source.Refusals.push_back(
        {source.Name, header.Line, "",
         "no KeyName column, nor LastName and FirstName to make key names from"});
    return;
  }
  for (size_t r = 1; r < table.Rows.size(); ++r) {
    CsvRow& row = table.Rows[r];
    GolferFields fields;
    fields.Line = row.Line;
    fields.FromCsv = true;
    bool extra = false;
    for (size_t c = 0; c < row.Fields.size(); ++c) {
      CsvField& field = row.Fields[c];
      if (c >= names.size()) {
        if (!field.Text.empty()) {
          source.Refusals.push_back(
              {source.Name, field.Line, "",
               "more fields than the header names (" + std::to_string(names.size()) + ")"});
          extra = true;
          break;
        }
        continue;
      }
      if (names[c].empty() || fields.Values.count(names[c])) continue;
      fields.Values[names[c]] = FieldValue{FieldValue::Kind::Text, std::move(field.Text),
                                           field.Line, header.Fields[c].Text};
    }
    if (r > size_t(IndexCapacity)) {
      // Reading on would only make a longer refusal.
      source.Refusals.push_back(
          {source.Name, row.Line, "",
           "more than " + std::to_string(IndexCapacity) + " golfers: " + std::to_string(r) +
               " rows read, and golf holds at most " + std::to_string(IndexCapacity) +
               "; nothing after this row was read"});
      return;
    }
    ImportGolfer golfer = BuildGolfer(fields, source);
    golfer.Refused = golfer.Refused || extra;
    source.Golfers.push_back(std::move(golfer));
  }
  RefuseRepeatedKeys(source);
}
