#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/import_types.h"

// A CSV file as a spreadsheet writes it: a header row naming the columns, then one row a
// golfer. The delimiter is found from the header line (comma, semicolon or tab); fields may be
// quoted, with doubled quotes and line ends inside; lines end with CR LF, LF or CR; a UTF-8
// byte-order mark is skipped. Rows that hold nothing are skipped.

struct CsvField {
  std::string Text;
  long Line = 0;  // where the field begins
};

struct CsvRow {
  long Line = 0;  // where the row begins
  std::vector<CsvField> Fields;
};

// The rows one at a time, the header first, each given to onRow, which may take its fields'
// texts and ends the reading by returning false; returns the delimiter and the problems.
struct CsvShape {
  char Delimiter = ',';
  std::vector<Finding> Problems;
};
CsvShape ReadCsvRows(std::string_view text, const std::string& name,
                     const std::function<bool(CsvRow&)>& onRow);

// A sheet holds at most this many columns; a wider row ends the reading with a problem.
constexpr size_t MostCsvColumns = 16384;

// The golfers of a CSV file, with the columns found by name.
void ReadCsvGolfers(std::string_view text, ImportSource& source);
