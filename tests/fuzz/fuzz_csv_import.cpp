// golf-import's CSV reader over any bytes: it never fails, every golfer it accepts is one golf
// could have stored, and a grid written with every field quoted reads back as written.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_folder.h"
#include "roster/merge.h"
#include "sheets/csv_reader.h"
#include "sheets/golfer_fields.h"
#include "text/text_rules.h"

namespace {

using Grid = std::vector<std::vector<std::string>>;

// Every row the reader gives, the header first, with its problems.
struct CsvTable {
  std::vector<CsvRow> Rows;
  std::vector<Finding> Problems;
};

CsvTable ReadCsvTable(std::string_view text, const std::string& name) {
  CsvTable table;
  table.Problems = ReadCsvRows(text, name, [&table](CsvRow& row) {
                     table.Rows.push_back(row);
                     return true;
                   }).Problems;
  return table;
}

// Byte 1 ends a row and byte 0 a field; rows that hold nothing are dropped, as the reader drops
// them.
Grid GridFrom(const uint8_t* data, size_t size) {
  // Starting with one row of one empty field keeps both back() calls valid, even for empty input.
  // The bytes a 0 b 1 1 c give the rows {a, b}, {empty} and {c}, and the middle one is dropped
  // below.
  Grid grid(1, std::vector<std::string>(1));
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 1) {
      grid.emplace_back(1);
    } else if (data[i] == 0) {
      grid.back().emplace_back();
    } else {
      grid.back().back() += static_cast<char>(data[i]);
    }
  }
  Grid kept;
  for (auto& row : grid) {
    bool empty = true;
    // A row goes only when all its fields are empty; one filled field keeps its empty neighbours,
    // so column positions survive.
    for (const std::string& field : row) empty = empty && field.empty();
    if (!empty) kept.push_back(row);
  }
  return kept;
}

std::string Quoted(const Grid& grid) {
  std::string text;
  for (const auto& row : grid) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += ',';
      text += '"';
      for (char ch : row[c]) {
        // A quote inside a field is doubled, so a"b is written as "a""b" and does not end the
        // field early.
        if (ch == '"') text += '"';
        text += ch;
      }
      text += '"';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ImportSource source;
  source.Name = "fuzz.csv";
  ReadCsvGolfers(text, source);
  for (const ImportGolfer& golfer : source.Golfers) {
    // Refused golfers stay in the list, so the promises below are asked only of the accepted ones.
    if (golfer.Refused) continue;
    const GolferRecord& record = golfer.Record;
    FUZZ_CHECK(!golfer.Key.empty());
    FUZZ_CHECK(record.KeyName.size() == 30 && KeyAsCompared(record.KeyName) == golfer.Key);
    FUZZ_CHECK(record.Date.size() == 8 && record.LastName.size() == 15 &&
               record.FirstName.size() == 10);
    FUZZ_CHECK(record.Mark == ' ' || record.Mark == '*');
    FUZZ_CHECK(record.TotalScores >= 0);
  }
  for (const Finding& finding : source.Refusals) {
    FUZZ_CHECK(finding.File == "fuzz.csv" && finding.Line >= 0 && !finding.Message.empty());
  }
  // With no existing records to clash with, each accepted golfer must come out as one record; one
  // lost or added in the merge breaks the count below.
  MergeResult merge = MergeGolfers({}, source, ExistingGolfer::Refuse);
  size_t accepted = 0;
  for (const ImportGolfer& golfer : source.Golfers) accepted += golfer.Refused ? 0 : 1;
  FUZZ_CHECK(merge.Records.size() == accepted);

  const Grid grid = GridFrom(data, size);
  CsvTable table = ReadCsvTable(Quoted(grid), "grid.csv");
  FUZZ_CHECK(table.Problems.empty());
  // Row and field counts are checked before the loops index by them, so a short table stops here
  // instead of being read past its end.
  FUZZ_CHECK(table.Rows.size() == grid.size());
  for (size_t r = 0; r < grid.size(); ++r) {
    FUZZ_CHECK(table.Rows[r].Fields.size() == grid[r].size());
    for (size_t c = 0; c < grid[r].size(); ++c)
      FUZZ_CHECK(table.Rows[r].Fields[c].Text == grid[r][c]);
  }
  return 0;
}
