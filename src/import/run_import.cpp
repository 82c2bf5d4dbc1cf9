// The arguments of golf-import: the options, the usage, --help and --version; the run itself is
// ImportGolfers.

#include "import/run_import.h"

#include <getopt.h>

#include <string>

#include "import/golfer_fields.h"
#include "import/import_golfers.h"
#include "import/import_report.h"
#include "version.h"

namespace {

constexpr const char* Usage =
    "Usage: golf-import [--dry-run] [--replace] FILE\n"
    "       golf-import --deleted [--key KEY]... [--dry-run] [--replace] [FILE]\n";

constexpr const char* Help =
    "\n"
    "Adds golfers to GOLF.DAT in the current folder: from a CSV file with a header\n"
    "row or a JSON file as golf-export writes them (FILE, or - for standard input),\n"
    "or, with --deleted, golfers a purge removed, from DELETED.DTA (or FILE).\n"
    "Everything is checked first: with any refusal nothing is written, and every\n"
    "refusal is listed with its file, line and column.\n"
    "\n"
    "  --dry-run      check and say what would be done, one line a golfer; write\n"
    "                 nothing\n"
    "  --replace      a golfer whose key name is in GOLF.DAT already takes that\n"
    "                 record's place (otherwise it is refused)\n"
    "  --deleted      restore purged golfers from DELETED.DTA\n"
    "  --key KEY      with --deleted: only this golfer (may be given again)\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "CSV columns are found by name: KeyName, Date, LastName, FirstName, Marked,\n"
    "TotalScores, Score1 and CourseRating1 to Score20 and CourseRating20; KeyName,\n"
    "or LastName and FirstName, are needed. The handicap is worked out by golf's\n"
    "own calculation. golf must not be running on the folder.\n"
    "\n"
    "Exit status: 0 done, 1 refused (nothing written), 2 a usage error or a file\n"
    "that cannot be read or written.\n"
    "\n"
    "See golf-import(1).\n";

constexpr int DryRunOption = 1001;
constexpr int ReplaceOption = 1002;
constexpr int DeletedOption = 1003;
constexpr int KeyOption = 1004;

int UsageError(std::ostream& err, const std::string& message) {
  err << "golf-import: " << message << "\n" << Usage << "Try \"golf-import --help\" for more.\n";
  return 2;
}

std::string RefusedArgument(char** argv) {
  if (optopt == 0 || optopt == 'h' || optopt == 'V' || optopt > 255) return argv[optind - 1];
  return std::string("-") + static_cast<char>(optopt);
}

}  // namespace

int RunImport(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  static const option Options[] = {{"dry-run", no_argument, nullptr, DryRunOption},
                                   {"replace", no_argument, nullptr, ReplaceOption},
                                   {"deleted", no_argument, nullptr, DeletedOption},
                                   {"key", required_argument, nullptr, KeyOption},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
  ImportRequest request;
  bool help = false;
  bool version = false;
  opterr = 0;
  optind = 0;
  while (true) {
    int option = getopt_long(argc, argv, "hV", Options, nullptr);
    if (option == -1) break;
    if (option == 'h') {
      help = true;
    } else if (option == 'V') {
      version = true;
    } else if (option == DryRunOption) {
      request.DryRun = true;
    } else if (option == ReplaceOption) {
      request.Replace = true;
    } else if (option == DeletedOption) {
      request.Deleted = true;
    } else if (option == KeyOption) {
      request.Keys.push_back(optarg);
    } else if (option == '?' && optopt == KeyOption) {
      return UsageError(err, "--key needs a key name");
    } else {
      return UsageError(err, "unknown argument \"" + RefusedArgument(argv) + "\"");
    }
  }
  if (help) {
    out << Usage << Help;
    return Finish(out, err, 0);
  }
  if (version) {
    out << GolfVersionText("golf-import");
    return Finish(out, err, 0);
  }
  if (argc - optind > 1) {
    return UsageError(
        err, std::string("one file at a time; \"") + argv[optind + 1] + "\" is one too many");
  }
  if (!request.Keys.empty() && !request.Deleted)
    return UsageError(err, "--key goes with --deleted");
  for (const std::string& key : request.Keys) {
    if (KeyAsCompared(key).empty()) return UsageError(err, "--key needs a key name");
  }
  if (optind < argc) {
    request.Path = argv[optind];
  } else if (request.Deleted) {
    request.Path = "DELETED.DTA";
  } else {
    return UsageError(err, "say which file to import (- for standard input)");
  }
  return ImportGolfers(request, in, out, err);
}
