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
    "Usage: golf-import [--dry-run] [--replace | --update | --skip-existing]\n"
    "                   [--date-order dmy|mdy] [--transliterate] FILE\n"
    "       golf-import --deleted [--key KEY]... [--dry-run] [--replace | --update |\n"
    "                   --skip-existing] [FILE]\n";

constexpr const char* Help =
    "\n"
    "Adds golfers to GOLF.DAT in the current folder: from a CSV file with a header\n"
    "row or a JSON file as golf-export writes them (FILE, or - for standard input),\n"
    "or, with --deleted, golfers a purge removed, from DELETED.DTA (or FILE).\n"
    "Everything is checked first: with any refusal nothing is written, and every\n"
    "refusal is listed with its file, line and column.\n"
    "\n"
    "  --dry-run        check and say what would be done and stored, one line a\n"
    "                   golfer; write nothing\n"
    "A golfer whose key name is in GOLF.DAT already is refused, unless:\n"
    "  --replace        the golfer takes that record's place, scores and all\n"
    "  --update         only the fields the file gives change; the scores and the\n"
    "                   handicap stay unless it gives rounds\n"
    "  --skip-existing  that record is left as it is\n"
    "  --date-order dmy|mdy\n"
    "                   how a date such as 01/12/2026 is read (day/month/year or\n"
    "                   month/day/year) when it could be read both ways\n"
    "  --transliterate  write letters code page 437 lacks (ł, ø, Ó) as their\n"
    "                   nearest ones (l, o, O) instead of refusing them\n"
    "  --deleted        restore purged golfers from DELETED.DTA\n"
    "  --key KEY        with --deleted: only this golfer (may be given again)\n"
    "  -h, --help       show this help and end\n"
    "  -V, --version    show the version and end\n"
    "\n"
    "CSV columns are found by name, case, blanks and punctuation aside: KeyName,\n"
    "Date (or DateISO), LastName (Surname, Family name, Last), FirstName\n"
    "(Forename, Given name, First), or one Name column (\"First Last\" or \"Last,\n"
    "First\"), Marked, TotalScores, Score1 to Score20 and CourseRating1 to\n"
    "CourseRating20 (also Rating 1, CR 1). The handicap is worked out by golf's own\n"
    "calculation. golf must not be running on the folder.\n"
    "\n"
    "Exit status: 0 done, 1 refused (nothing written), 2 a usage error or a file\n"
    "that cannot be read or written.\n"
    "\n"
    "See golf-import(1).\n";

constexpr int DryRunOption = 1001;
constexpr int ReplaceOption = 1002;
constexpr int DeletedOption = 1003;
constexpr int KeyOption = 1004;
constexpr int UpdateOption = 1005;
constexpr int SkipExistingOption = 1006;
constexpr int DateOrderOption = 1007;
constexpr int TransliterateOption = 1008;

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
                                   {"update", no_argument, nullptr, UpdateOption},
                                   {"skip-existing", no_argument, nullptr, SkipExistingOption},
                                   {"date-order", required_argument, nullptr, DateOrderOption},
                                   {"transliterate", no_argument, nullptr, TransliterateOption},
                                   {"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
  ImportRequest request;
  bool help = false;
  bool version = false;
  int existingModes = 0;
  bool cellOptions = false;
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
    } else if (option == ReplaceOption || option == UpdateOption ||
               option == SkipExistingOption) {
      const ExistingGolfer mode = option == ReplaceOption  ? ExistingGolfer::Replace
                                  : option == UpdateOption ? ExistingGolfer::Update
                                                           : ExistingGolfer::Skip;
      if (existingModes++ > 0 && mode != request.Existing)
        return UsageError(err, "--replace, --update and --skip-existing go one at a time");
      request.Existing = mode;
    } else if (option == DateOrderOption) {
      const std::string order = optarg;
      if (order != "dmy" && order != "mdy")
        return UsageError(err, "--date-order is dmy (day/month/year) or mdy (month/day/year)");
      request.Rules.Dates = order == "dmy" ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
      cellOptions = true;
    } else if (option == TransliterateOption) {
      request.Rules.Transliterate = true;
      cellOptions = true;
    } else if (option == DeletedOption) {
      request.Deleted = true;
    } else if (option == KeyOption) {
      request.Keys.push_back(optarg);
    } else if (option == '?' && optopt == KeyOption) {
      return UsageError(err, "--key needs a key name");
    } else if (option == '?' && optopt == DateOrderOption) {
      return UsageError(err, "--date-order is dmy (day/month/year) or mdy (month/day/year)");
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
  if (cellOptions && request.Deleted) {
    return UsageError(err,
                      "--date-order and --transliterate are for a sheet; DELETED.DTA holds what "
                      "golf stored");
  }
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
