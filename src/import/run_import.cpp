// The arguments of golf-import: the options, the usage, --help and --version; the run itself is
// ImportGolfers.

#include "import/run_import.h"

#include <string>

#include "command_line/command_line.h"
#include "import/golfer_fields.h"
#include "import/import_golfers.h"
#include "import/import_report.h"

namespace {

constexpr const char* Usage =
    "Usage: golf-import [-C DIR] [--dry-run] [--replace] FILE\n"
    "       golf-import [-C DIR] --deleted [--key KEY]... [--dry-run] [--replace]\n"
    "                   [FILE]\n";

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
    "  -C DIR         work in DIR, as if started there: its GOLF.DAT, and FILE\n"
    "                 taken from it\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "CSV columns are found by name: KeyName, Date, LastName, FirstName, Marked,\n"
    "TotalScores, Score1 and CourseRating1 to Score20 and CourseRating20; KeyName,\n"
    "or LastName and FirstName, are needed. The handicap is worked out by golf's\n"
    "own calculation. golf must not be running on the folder.\n"
    "\n"
    "Exit status: 0 done, 1 refused (nothing written), 2 a usage error, a file\n"
    "that cannot be read or written, or output that cannot be written.\n"
    "\n"
    "See golf-import(1).\n";

constexpr int DryRunOption = 1001;
constexpr int ReplaceOption = 1002;
constexpr int DeletedOption = 1003;
constexpr int KeyOption = 1004;

}  // namespace

const CommandLine& ImportCommandLine() {
  static const CommandLine line{"golf-import",
                                Usage,
                                Help,
                                {{"dry-run", 0, DryRunOption},
                                 {"replace", 0, ReplaceOption},
                                 {"deleted", 0, DeletedOption},
                                 {"key", 0, KeyOption, "a key name"}},
                                1};
  return line;
}

namespace {

// What the options ask for; the usage error they make otherwise.
std::string ReadRequest(const ParsedArguments& given, ImportRequest& request) {
  for (const GivenOption& option : given.Options) {
    if (option.Id == DryRunOption) {
      request.DryRun = true;
    } else if (option.Id == ReplaceOption) {
      request.Replace = true;
    } else if (option.Id == DeletedOption) {
      request.Deleted = true;
    } else if (option.Id == KeyOption) {
      request.Keys.push_back(option.Value);
    }
  }
  if (!request.Keys.empty() && !request.Deleted) return "--key goes with --deleted";
  for (const std::string& key : request.Keys) {
    if (KeyAsCompared(key).empty()) return "--key needs a key name";
  }
  if (!given.Operands.empty()) {
    request.Path = given.Operands[0];
  } else if (request.Deleted) {
    request.Path = "DELETED.DTA";
  } else {
    return "say which file to import (- for standard input)";
  }
  return "";
}

}  // namespace

int RunImport(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const CommandLine& line = ImportCommandLine();
  ReadArguments read = ReadCommandLine(line, argc, argv, out, err);
  if (read.Exit) return *read.Exit;
  ImportRequest request;
  std::string problem = ReadRequest(read.Given, request);
  if (!problem.empty()) return UsageError(line, err, problem);
  return ImportGolfers(request, in, out, err);
}
