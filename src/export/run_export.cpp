#include "export/run_export.h"

#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "export/export_formats.h"
#include "files/whole_file.h"
#include "records/golfer_record.h"
#include "version.h"

namespace {

// Values of the options that have no short form, above every character: format n is
// FormatOption + n.
constexpr int FormatOption = 1000;
constexpr int BomOption = 2001;
constexpr int TitleOption = 2002;
constexpr int ByOption = 2003;

// The date the page is made: SOURCE_DATE_EPOCH (in UTC) where it is set, as reproducible builds
// have it, else today here.
std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  long long fixed = epoch != nullptr && *epoch != '\0' ? std::strtoll(epoch, &end, 10) : -1;
  if (fixed >= 0 && end != nullptr && *end == '\0') {
    now = static_cast<std::time_t>(fixed);
    gmtime_r(&now, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::string UsageLine() {
  std::string line = "Usage: golf-export";
  const char* between = " ";
  for (const ExportFormat& format : ExportFormats()) {
    line += between;
    line += format.Synopsis;
    between = " | ";
  }
  return line + " [FILE]\n";
}

std::string HelpText() {
  std::string text =
      "\n"
      "Reads a golf data file (GOLF.DAT in the current folder unless FILE is given)\n"
      "without changing it or locking it, so golf may be running on it meanwhile.\n"
      "\n";
  for (const ExportFormat& format : ExportFormats()) text += format.Help;
  text +=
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
  return text;
}

// "--csv, --json and --check" (or "or"): every format's option.
std::string FormatList(const char* lastJoin) {
  std::string list;
  const auto formats = ExportFormats();
  for (size_t n = 0; n < formats.size(); ++n) {
    if (n > 0) list += n + 1 == formats.size() ? lastJoin : ", ";
    list += "--";
    list += formats[n].Option;
  }
  return list;
}

// The argument getopt_long refused: for a long option the whole argument it read (getopt_long
// has moved any file name behind it), for a short one its letter.
std::string RefusedArgument(char** argv) {
  if (optopt == 0 || optopt == 'h' || optopt == 'V' || optopt > 255) return argv[optind - 1];
  return std::string("-") + static_cast<char>(optopt);
}

int UsageError(std::ostream& err, const std::string& message) {
  err << "golf-export: " << message << "\n"
      << UsageLine() << "Try \"golf-export --help\" for more.\n";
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

// A data file is small; this keeps a wrong file (a disk image) from filling the memory.
constexpr size_t LargestData = 64u << 20;

int Export(const ExportFormat& format, ExportJob& job, std::ostream& out, std::ostream& err) {
  // Read without a lock and never written, so a copy of golf may work on the file meanwhile;
  // a FIFO given by mistake is refused instead of waited on.
  WholeFile file = ReadWholeFile(job.Path, {LargestData, true, true});
  if (file.Problem != ReadProblem::None) {
    err << "golf-export: "
        << (file.Problem == ReadProblem::TooLarge
                ? job.Path + " is too large for a club's data file"
                : ReadProblemText(job.Path, file))
        << "\n";
    return 2;
  }
  job.Out = &out;
  format.Start(job);
  const size_t whole = file.Bytes.size() / GolferRecordLength;
  for (size_t n = 0; n < whole; ++n) {
    RecordBytes bytes{};
    std::copy_n(file.Bytes.begin() + long(n * GolferRecordLength), GolferRecordLength,
                bytes.begin());
    format.Record(job, (long long)(n + 1), DecodeRecord(bytes));
  }
  job.RecordsRead = (long long)whole;
  job.TailBytes = file.Bytes.size() % GolferRecordLength;
  return Finish(out, err, format.End(job));
}

}  // namespace

int RunExport(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const auto formats = ExportFormats();
  std::vector<option> options;
  for (size_t n = 0; n < formats.size(); ++n) {
    options.push_back(
        {formats[n].Option, no_argument, nullptr, FormatOption + static_cast<int>(n)});
  }
  options.push_back({"bom", no_argument, nullptr, BomOption});
  options.push_back({"title", required_argument, nullptr, TitleOption});
  options.push_back({"by", required_argument, nullptr, ByOption});
  options.push_back({"help", no_argument, nullptr, 'h'});
  options.push_back({"version", no_argument, nullptr, 'V'});
  options.push_back({nullptr, 0, nullptr, 0});

  const ExportFormat* chosen = nullptr;
  ExportJob job;
  bool boardOptions = false;
  bool help = false;
  bool version = false;
  opterr = 0;  // the usage message says what was wrong
  optind = 0;  // a full reset, so that the arguments can be read more than once in a process
  while (true) {
    // The leading ':' tells an option without its value from an unknown one.
    int option = getopt_long(argc, argv, ":hV", options.data(), nullptr);
    if (option == -1) break;
    if (option == ':') {
      return UsageError(err, std::string(argv[optind - 1]) + " needs a value");
    } else if (option == BomOption) {
      job.ByteOrderMark = true;
    } else if (option == TitleOption) {
      job.Board.Title = optarg;
      boardOptions = true;
    } else if (option == ByOption) {
      const std::string order = optarg;
      if (order != "name" && order != "handicap") {
        return UsageError(err, "--by takes name or handicap, not \"" + order + "\"");
      }
      job.Board.ByHandicap = order == "handicap";
      boardOptions = true;
    } else if (option == 'h') {
      help = true;
    } else if (option == 'V') {
      version = true;
    } else if (option >= FormatOption && option < FormatOption + static_cast<int>(formats.size())) {
      const ExportFormat* format = &formats[option - FormatOption];
      if (chosen != nullptr && chosen != format) {
        return UsageError(err, FormatList(" and ") + " go one at a time");
      }
      chosen = format;
    } else {
      return UsageError(err, "unknown argument \"" + RefusedArgument(argv) + "\"");
    }
  }
  if (argc - optind > 1) {
    return UsageError(
        err, std::string("one file at a time; \"") + argv[optind + 1] + "\" is one too many");
  }
  if (help) {
    out << UsageLine() << HelpText();
    return Finish(out, err, 0);
  }
  if (version) {
    out << GolfVersionText("golf-export");
    return Finish(out, err, 0);
  }
  if (chosen == nullptr) return UsageError(err, "say what to do: " + FormatList(" or "));
  if (job.ByteOrderMark && std::string_view(chosen->Option) != "csv") {
    return UsageError(err, "--bom goes with --csv");
  }
  if (boardOptions && std::string_view(chosen->Option) != "html") {
    return UsageError(err, "--title and --by go with --html");
  }
  job.Path = optind < argc ? argv[optind] : "GOLF.DAT";
  // The data file is read by name as a regular file; a pipe could not be checked or read again.
  if (job.Path == "-") {
    return UsageError(err,
                      "\"-\" is no data file: standard input is not read (a file named - is "
                      "./-)");
  }
  job.Board.MadeOn = Today();
  return Export(*chosen, job, out, err);
}
