#include "export/csv_export.h"

#include <string>
#include <string_view>

#include "export/export_fields.h"

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula: a name typed as
// "=HYPERLINK(...)" must arrive as text, so such a text is led by an apostrophe, which the
// spreadsheet shows as text and does not keep.
bool ReadAsFormula(const std::string& text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

std::string CsvText(std::string text) {
  if (ReadAsFormula(text)) text.insert(0, 1, '\'');
  bool quoted =
      text.find_first_of(",\"\r\n") != std::string::npos || (!text.empty() && text.front() == ' ');
  if (!quoted) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

void WriteCsvHeader(std::ostream& out) {
  out << "RecordNumber,KeyName,Date,LastName,FirstName,Marked,TotalScores,Handicap,"
         "RecomputedHandicap";
  for (int k = 1; k <= RoundCount; ++k) out << ",Score" << k << ",CourseRating" << k;
  out << "\r\n";
}

void WriteCsvRecord(std::ostream& out, long long recordNumber, const GolferRecord& record) {
  out << recordNumber << ',' << CsvText(ExportText(record.KeyName)) << ','
      << CsvText(ExportText(record.Date)) << ',' << CsvText(ExportText(record.LastName)) << ','
      << CsvText(ExportText(record.FirstName)) << ',' << (IsMarked(record) ? "*" : "") << ','
      << record.TotalScores << ',' << record.Handicap << ',' << RecomputedHandicap(record);
  for (const Round& round : record.Rounds) out << ',' << round.Score << ',' << round.CourseRating;
  out << "\r\n";
}
