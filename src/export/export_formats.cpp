#include "export/export_formats.h"

#include <array>

#include "export/csv_export.h"
#include "export/json_export.h"

namespace {

void Nothing(ExportJob&) {}

int Done(ExportJob&) {
  return 0;
}

void CsvStart(ExportJob& job) {
  WriteCsvHeader(*job.Out);
}

void CsvRecord(ExportJob& job, long long number, const GolferRecord& record) {
  WriteCsvRecord(*job.Out, number, record);
}

void JsonStart(ExportJob& job) {
  WriteJsonStart(*job.Out);
}

void JsonRecord(ExportJob& job, long long number, const GolferRecord& record) {
  WriteJsonRecord(*job.Out, number, record);
}

int JsonEnd(ExportJob& job) {
  WriteJsonEnd(*job.Out);
  return 0;
}

void CheckOne(ExportJob& job, long long number, const GolferRecord& record) {
  CheckRecord(job.Check, number, record, *job.Out);
}

int CheckSummary(ExportJob& job) {
  CheckEnd(job.Check, job.RecordsRead, job.TailBytes, *job.Out);
  const long long findings = job.Check.Findings;
  *job.Out << job.Path << ": " << job.RecordsRead
           << (job.RecordsRead == 1 ? " record, " : " records, ")
           << (findings == 0
                   ? "sound"
                   : std::to_string(findings) + (findings == 1 ? " finding" : " findings"))
           << "\n";
  return findings == 0 ? 0 : 1;
}

constexpr std::array<ExportFormat, 3> Formats = {{
    {"csv", "--csv", "  --csv          the records as comma-separated values with a header row\n",
     CsvStart, CsvRecord, Done},
    {"json", "--json", "  --json         the records as a JSON array of objects\n", JsonStart,
     JsonRecord, JsonEnd},
    {"check", "--check",
     "  --check        report what is wrong with the file, one line per finding\n", Nothing,
     CheckOne, CheckSummary},
}};

}  // namespace

std::span<const ExportFormat> ExportFormats() {
  return Formats;
}
