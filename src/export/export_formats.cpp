/*
 * Holds the table of output formats, each a set of functions called around one shared ExportJob:
 * at the start, for each record and at the end. CSV and JSON write each record as it comes; the
 * check writes its findings on the way and its totals last. The board gathers its golfers in the
 * job and writes the page only at the end, since they must be sorted first. What the end function
 * returns is the exit status.
 */
#include "export/export_formats.h"

#include <array>
#include <utility>

#include "command_line/command_line.h"
#include "export/csv_export.h"
#include "export/html_board.h"
#include "export/json_export.h"
#include "records/key_index.h"

namespace {

void Nothing(ExportJob&) {}

int Done(ExportJob&) {
  return 0;
}

void CsvStart(ExportJob& job) {
  WriteCsvHeader(*job.Out, job.ByteOrderMark, !job.Clubs.empty());
}

void CsvRecord(ExportJob& job, long long number, const GolferRecord& record) {
  WriteCsvRecord(*job.Out, number, record, ClubOf(job));
}

void JsonStart(ExportJob& job) {
  WriteJsonStart(*job.Out);
}

void JsonRecord(ExportJob& job, long long number, const GolferRecord& record) {
  // The count tells which record is the first of the array, so Written must already include this
  // record at the call.
  WriteJsonRecord(*job.Out, job.Written == 1, number, record, ClubOf(job));
}

int JsonEnd(ExportJob& job) {
  WriteJsonEnd(*job.Out);
  return 0;
}

void CheckOne(ExportJob& job, long long number, const GolferRecord& record) {
  CheckRecord(job.Check, number, record, *job.Out);
}

int CheckSummary(ExportJob& job) {
  // This comes first because it sets Records and Unfinished, both read below: with five records
  // read and the last all zero bytes, Records is 4.
  CheckEnd(job.Check, job.RecordsRead, job.TailBytes, *job.Out);
  const long long findings = job.Check.Findings;
  const long long records = job.Check.Records;
  *job.Out << job.Path << ": " << records << (records == 1 ? " record, " : " records, ")
           << (findings == 0
                   ? "sound"
                   : std::to_string(findings) + (findings == 1 ? " finding" : " findings"))
           << (job.Check.Unfinished ? ", and an unfinished append" : "") << "\n";
  // An unfinished append adds no finding, so a file with nothing else to report still gives 0.
  return findings == 0 ? 0 : 1;
}

// golf holds at most 1000 golfers; a file of more is no club's, and its board would be false.
void HtmlRecord(ExportJob& job, long long number, const GolferRecord& record) {
  if (number > IndexCapacity) {
    job.Enough = true;
    return;
  }
  // The club is kept with the golfer, as job.Club changes with the file being read.
  job.Held.push_back({number, record, job.Club});
}

int HtmlEnd(ExportJob& job) {
  // No part of the page has been written yet, so a refusal leaves no half-made board in the
  // output.
  if (job.Enough) {
    *job.Err << "golf-export: " << job.Path << " holds more than " << IndexCapacity
             << " records, more than golf keeps; no board is made (golf-export --check says "
                "what is wrong with it)\n";
    return ExitFileProblem;
  }
  job.Board.Clubs = job.Clubs;
  // The golfers are moved out here, so job.Held must not be relied on afterwards.
  WriteBoard(*job.Out, job.Board, std::move(job.Held), job.History);
  return 0;
}

constexpr std::array<ExportFormat, 4> Formats = {{
    {"csv", "--csv [--bom]",
     "  --csv          the records as comma-separated values with a header row\n"
     "    --bom        a UTF-8 byte-order mark first, for spreadsheets that want one\n",
     CsvStart, CsvRecord, Done},
    {"json", "--json", "  --json         the records as a JSON array of objects\n", JsonStart,
     JsonRecord, JsonEnd},
    {"html", "--html [--title TEXT] [--by name|handicap|club] [--committee]",
     "  --html         the handicap board: one HTML page, a row and a chart a golfer\n"
     "    --title TEXT its heading (default \"Handicap list\")\n"
     "    --by name|handicap|club  golfers by name (the default), by handicap, or\n"
     "                 a section a club, each by handicap\n"
     "    --committee  the committee's copy: marks and stale handicaps shown\n",
     Nothing, HtmlRecord, HtmlEnd},
    {"check", "--check",
     "  --check        report what is wrong with the file, one line per finding\n", Nothing,
     CheckOne, CheckSummary},
}};

}  // namespace

std::span<const ExportFormat> ExportFormats() {
  return Formats;
}

std::optional<std::string_view> ClubOf(const ExportJob& job) {
  if (job.Clubs.empty()) return std::nullopt;
  return job.Clubs[job.Club];
}
