#include "export/run_export.h"

#include <getopt.h>

#include <string>
#include <vector>

#include "export/club_names.h"
#include "export/export_formats.h"
#include "export/export_source.h"
#include "records/golfer_record.h"
#include "version.h"

namespace {

// Values of the options that have no short form, above every character: format n is
// FormatOption + n.
constexpr int FormatOption = 1000;
constexpr int BomOption = 2001;
constexpr int TitleOption = 2002;
constexpr int ByOption = 2003;
constexpr int ClubOption = 2004;
constexpr int CommitteeOption = 2005;

std::string UsageLine() {
  std::string line = "Usage: golf-export";
  const char* between = " ";
  for (const ExportFormat& format : ExportFormats()) {
    line += between;
    line += format.Synopsis;
    between = " | ";
  }
  return line + " [--club NAME]... [FILE...]\n";
}

std::string HelpText() {
  std::string text =
      "\n"
      "Reads a golf data file (GOLF.DAT in the current folder unless FILE is given)\n"
      "without changing it or locking it, so golf may be running on it meanwhile.\n"
      "Several files (not with --check) make one output with a Club column.\n"
      "\n";
  for (const ExportFormat& format : ExportFormats()) text += format.Help;
  text +=
      "  --club NAME    the club of a file, once for each file in their order\n"
      "                 (default: the name of the file's folder)\n"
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

// Every file is opened before anything is written, so that a file missing from a county's list
// gives no output at all.
int Export(const ExportFormat& format, ExportJob& job, std::ostream& out, std::ostream& err) {
  std::vector<ExportSource> sources(job.Paths.size());
  auto closeAll = [&sources] {
    for (ExportSource& source : sources) CloseExportSource(source);
  };
  for (size_t n = 0; n < sources.size(); ++n) {
    if (auto refusal = OpenExportSource(job.Paths[n], sources[n])) {
      closeAll();
      err << "golf-export: " << *refusal << "\n";
      return 2;
    }
  }
  job.Out = &out;
  format.Start(job);
  for (size_t n = 0; n < sources.size(); ++n) {
    ExportSource& source = sources[n];
    job.Club = static_cast<int>(n);
    job.Path = job.Paths[n];
    RecordBytes bytes{};
    std::string error;
    ReadOutcome outcome;
    while ((outcome = ReadNextRecord(source, bytes, error)) == ReadOutcome::Record) {
      ++job.Written;
      format.Record(job, source.RecordsRead, DecodeRecord(bytes));
    }
    CloseExportSource(source);
    if (outcome == ReadOutcome::Error) {
      closeAll();
      out.flush();
      err << "golf-export: " << error << "\n";
      return 2;
    }
    job.RecordsRead = source.RecordsRead;
    job.TailBytes = source.TailBytes;
  }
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
  options.push_back({"club", required_argument, nullptr, ClubOption});
  options.push_back({"committee", no_argument, nullptr, CommitteeOption});
  options.push_back({"help", no_argument, nullptr, 'h'});
  options.push_back({"version", no_argument, nullptr, 'V'});
  options.push_back({nullptr, 0, nullptr, 0});

  const ExportFormat* chosen = nullptr;
  ExportJob job;
  bool boardOptions = false;
  std::vector<std::string> clubs;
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
    } else if (option == ClubOption) {
      if (*optarg == '\0') return UsageError(err, "--club needs a name, not an empty text");
      clubs.push_back(optarg);
    } else if (option == CommitteeOption) {
      job.Board.Committee = true;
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
  const std::string_view name = chosen->Option;
  if (boardOptions && name != "html") return UsageError(err, "--title and --by go with --html");
  if (job.Board.Committee && name != "html") return UsageError(err, "--committee goes with --html");
  job.Paths.assign(argv + optind, argv + argc);
  if (job.Paths.empty()) job.Paths.push_back("GOLF.DAT");
  if (name == "check" && job.Paths.size() > 1) {
    return UsageError(err,
                      "--check takes one file at a time; \"" + job.Paths[1] + "\" is one too many");
  }
  if (name == "check" && !clubs.empty()) return UsageError(err, "--club does not go with --check");
  if (!clubs.empty() && clubs.size() != job.Paths.size()) {
    return UsageError(err, std::to_string(job.Paths.size()) +
                               (job.Paths.size() == 1 ? " file and " : " files and ") +
                               std::to_string(clubs.size()) +
                               " --club: one --club for each file, in their order");
  }
  for (const std::string& path : job.Paths) {
    // The data file is read by name as a regular file; a pipe could not be checked or read again.
    if (path == "-") {
      return UsageError(err,
                        "\"-\" is no data file: standard input is not read (a file named - is "
                        "./-)");
    }
  }
  // One file keeps every output as it was without a Club column, unless a --club asks for one.
  if (clubs.empty() && job.Paths.size() > 1) {
    for (const std::string& path : job.Paths) clubs.push_back(FolderName(path));
  }
  job.Clubs = clubs;
  job.Board.Made = MadeAtNow();
  return Export(*chosen, job, out, err);
}
