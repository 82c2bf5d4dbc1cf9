#include "export/run_export.h"

#include <getopt.h>

#include <string>

#include "export/csv_export.h"
#include "export/export_source.h"
#include "export/file_check.h"
#include "export/json_export.h"
#include "records/golfer_record.h"
#include "version.h"

namespace {

constexpr const char* Usage = "Usage: golf-export --csv | --json | --check [FILE]\n";

constexpr const char* Help =
    "\n"
    "Reads a golf data file (GOLF.DAT in the current folder unless FILE is given)\n"
    "without changing it or locking it, so golf may be running on it meanwhile.\n"
    "\n"
    "  --csv          the records as comma-separated values with a header row\n"
    "  --json         the records as a JSON array of objects\n"
    "  --check        report what is wrong with the file, one line per finding\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Texts are written in UTF-8 without their trailing blanks. Beside the stored\n"
    "handicap stands the handicap recomputed from the record's scores.\n"
    "\n"
    "Exit status: 0 done (for --check: the file is sound), 1 --check found\n"
    "something, 2 a usage error or a file that cannot be read.\n"
    "\n"
    "See golf-export(1).\n";

enum class Mode { None, Csv, Json, Check };

// Values of the options that have no short form, above every character.
constexpr int CsvOption = 1001;
constexpr int JsonOption = 1002;
constexpr int CheckOption = 1003;

// The argument getopt_long refused: for a long option the whole argument it read (getopt_long
// has moved any file name behind it), for a short one its letter.
std::string RefusedArgument(char** argv) {
  if (optopt == 0 || optopt == 'h' || optopt == 'V' || optopt > 255) return argv[optind - 1];
  return std::string("-") + static_cast<char>(optopt);
}

int UsageError(std::ostream& err, const std::string& message) {
  err << "golf-export: " << message << "\n" << Usage << "Try \"golf-export --help\" for more.\n";
  return 2;
}

// Output that could not be written (a full disk, a closed pipe) must not pass for success.
int Finish(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (!out) {
    err << "golf-export: cannot write the output\n";
    return 2;
  }
  return status;
}

int Export(Mode mode, const std::string& path, std::ostream& out, std::ostream& err) {
  ExportSource source;
  if (auto refusal = OpenExportSource(path, source)) {
    err << "golf-export: " << *refusal << "\n";
    return 2;
  }
  if (mode == Mode::Csv) WriteCsvHeader(out);
  if (mode == Mode::Json) WriteJsonStart(out);
  FileCheck check;
  RecordBytes bytes{};
  std::string error;
  ReadOutcome outcome;
  while ((outcome = ReadNextRecord(source, bytes, error)) == ReadOutcome::Record) {
    GolferRecord record = DecodeRecord(bytes);
    long long number = source.RecordsRead;
    if (mode == Mode::Csv) WriteCsvRecord(out, number, record);
    if (mode == Mode::Json) WriteJsonRecord(out, number, record);
    if (mode == Mode::Check) CheckRecord(check, number, record, out);
  }
  CloseExportSource(source);
  if (outcome == ReadOutcome::Error) {
    out.flush();
    err << "golf-export: " << error << "\n";
    return 2;
  }
  if (mode == Mode::Json) WriteJsonEnd(out);
  if (mode != Mode::Check) return Finish(out, err, 0);

  CheckEnd(check, source.RecordsRead, source.TailBytes, out);
  out << path << ": " << source.RecordsRead
      << (source.RecordsRead == 1 ? " record, " : " records, ")
      << (check.Findings == 0
              ? "sound"
              : std::to_string(check.Findings) + (check.Findings == 1 ? " finding" : " findings"))
      << "\n";
  return Finish(out, err, check.Findings == 0 ? 0 : 1);
}

}  // namespace

int RunExport(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static const option Options[] = {
      {"csv", no_argument, nullptr, CsvOption},     {"json", no_argument, nullptr, JsonOption},
      {"check", no_argument, nullptr, CheckOption}, {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},       {nullptr, 0, nullptr, 0}};
  Mode mode = Mode::None;
  bool help = false;
  bool version = false;
  opterr = 0;  // the usage message says what was wrong
  optind = 0;  // a full reset, so that the arguments can be read more than once in a process
  while (true) {
    int option = getopt_long(argc, argv, "hV", Options, nullptr);
    if (option == -1) break;
    if (option == 'h') {
      help = true;
    } else if (option == 'V') {
      version = true;
    } else if (option == CsvOption || option == JsonOption || option == CheckOption) {
      Mode chosen = option == CsvOption    ? Mode::Csv
                    : option == JsonOption ? Mode::Json
                                           : Mode::Check;
      if (mode != Mode::None && mode != chosen) {
        return UsageError(err, "--csv, --json and --check go one at a time");
      }
      mode = chosen;
    } else {
      return UsageError(err, "unknown argument \"" + RefusedArgument(argv) + "\"");
    }
  }
  if (argc - optind > 1) {
    return UsageError(
        err, std::string("one file at a time; \"") + argv[optind + 1] + "\" is one too many");
  }
  if (help) {
    out << Usage << Help;
    return Finish(out, err, 0);
  }
  if (version) {
    out << GolfVersionText("golf-export");
    return Finish(out, err, 0);
  }
  if (mode == Mode::None) return UsageError(err, "say what to do: --csv, --json or --check");
  return Export(mode, optind < argc ? argv[optind] : "GOLF.DAT", out, err);
}
