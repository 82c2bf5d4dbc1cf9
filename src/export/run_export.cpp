#include "export/run_export.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/export_source.h"
#include "records/golfer_record.h"
#include "version.h"

namespace {

// Values of the options that have no short form, above every character: format n is
// FormatOption + n.
constexpr int FormatOption = 1000;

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

int Export(const ExportFormat& format, const std::string& path, std::ostream& out,
           std::ostream& err) {
  ExportSource source;
  if (auto refusal = OpenExportSource(path, source)) {
    err << "golf-export: " << *refusal << "\n";
    return 2;
  }
  ExportJob job;
  job.Out = &out;
  job.Path = path;
  format.Start(job);
  RecordBytes bytes{};
  std::string error;
  ReadOutcome outcome;
  while ((outcome = ReadNextRecord(source, bytes, error)) == ReadOutcome::Record) {
    format.Record(job, source.RecordsRead, DecodeRecord(bytes));
  }
  CloseExportSource(source);
  if (outcome == ReadOutcome::Error) {
    out.flush();
    err << "golf-export: " << error << "\n";
    return 2;
  }
  job.RecordsRead = source.RecordsRead;
  job.TailBytes = source.TailBytes;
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
  options.push_back({"help", no_argument, nullptr, 'h'});
  options.push_back({"version", no_argument, nullptr, 'V'});
  options.push_back({nullptr, 0, nullptr, 0});

  const ExportFormat* chosen = nullptr;
  bool help = false;
  bool version = false;
  opterr = 0;  // the usage message says what was wrong
  optind = 0;  // a full reset, so that the arguments can be read more than once in a process
  while (true) {
    int option = getopt_long(argc, argv, "hV", options.data(), nullptr);
    if (option == -1) break;
    if (option == 'h') {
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
  return Export(*chosen, optind < argc ? argv[optind] : "GOLF.DAT", out, err);
}
