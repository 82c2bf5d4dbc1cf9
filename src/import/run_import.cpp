// The arguments of golf-import: the options, the usage, --help and --version; the run itself is
// ImportGolfers.

#include "import/run_import.h"

#include <optional>
#include <string>

#include "command_line/command_line.h"
#include "posting/scores_run.h"
#include "records/program_files.h"
#include "roster/import_golfers.h"
#include "roster/import_report.h"
#include "sheets/golfer_fields.h"
#include "sheets/sheet_cells.h"

namespace {

// The forms shown here are enforced by ReadRequest and ReadScoresRequest, not by this text, so a
// change to which options go together has to be made in both places.
constexpr const char* Usage =
    "Usage: golf-import [-C DIR] [--dry-run] [--replace | --update | --skip-existing]\n"
    "                   [--date-order dmy|mdy] [--transliterate] [--shorten] FILE\n"
    "       golf-import [-C DIR] --deleted [--key KEY]... [--dry-run]\n"
    "                   [--replace | --update | --skip-existing] [FILE]\n"
    "       golf-import [-C DIR] --scores FILE [--rating N] [--date D]\n"
    "                   [--again | --instead-of OLD] [--date-order dmy|mdy]\n"
    "                   [--dry-run]\n"
    "       golf-import [-C DIR] --unpost FILE [--rating N] [--date D]\n"
    "                   [--date-order dmy|mdy] [--dry-run]\n"
    "       golf-import [-C DIR] --postings\n";

// Some of these promises rest on single lines below: --key may be given again because ReadRequest
// collects the keys in a list, and --date-order may stand after --date because ReadScoresRequest
// reads the date last.
constexpr const char* Help =
    "\n"
    "Adds golfers to GOLF.DAT in the current folder: from a CSV file with a header\n"
    "row or a JSON file as golf-export writes them (FILE, or - for standard input),\n"
    "or, with --deleted, golfers a purge removed, from DELETED.DTA (or FILE);\n"
    "with --scores, a competition's rounds to the golfers already there.\n"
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
    "                   month/day/year) when it could be read both ways; without\n"
    "                   it, as a date such as 13/03/2027 in the column shows\n"
    "  --transliterate  write letters code page 437 lacks (ł, ø, Ó) as their\n"
    "                   nearest ones (l, o, O) instead of refusing them\n"
    "  --shorten        cut names longer than golf keeps (first 10, last 15\n"
    "                   characters) to fit instead of refusing them\n"
    "  --deleted        restore purged golfers from DELETED.DTA\n"
    "  --key KEY        with --deleted: only this golfer (may be given again)\n"
    "  --scores FILE    post a competition's results: each row a golfer's round\n"
    "                   (KeyName, LastName and FirstName, or Name or Player;\n"
    "                   Score or Gross, and Score 2 and up; CourseRating or CR;\n"
    "                   Date), added as golf's Add Scores adds it, and logged in\n"
    "                   POSTED.LOG; names are found as the roster import stores\n"
    "                   them with --transliterate --shorten\n"
    "  --rating N       with --scores: the course rating of rows that give none\n"
    "  --date D         with --scores: the date (mm-dd-yy, YYYY-MM-DD or\n"
    "                   13/03/2027) of rows that give none\n"
    "  --again          with --scores: post a sheet that was posted before, or one\n"
    "                   that looks like a corrected copy of one, as a sheet of\n"
    "                   its own\n"
    "  --instead-of OLD with --scores: take back the posting of the sheet OLD and\n"
    "                   post FILE in its place, in one change\n"
    "  --unpost FILE    take back the posting of the sheet FILE: each of its golfers\n"
    "                   gets back the record they had before it\n"
    "  --postings       list the postings of POSTED.LOG, newest first\n"
    "  -C DIR           work in DIR, as if started there: its GOLF.DAT, and FILE\n"
    "                   taken from it\n"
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
    "Exit status: 0 done, 1 refused (nothing written), 2 a usage error, a file\n"
    "that cannot be read or written, or output that cannot be written.\n"
    "\n"
    "See golf-import(1).\n";

// The readers below tell options apart by these numbers alone, so no two may be equal. A new
// option also needs its row in ImportCommandLine and a branch in ReadRequest or ReadScoresRequest;
// one that belongs to a posting needs a place in AsksForScores as well.
constexpr int DryRunOption = 1001;
constexpr int ReplaceOption = 1002;
constexpr int DeletedOption = 1003;
constexpr int KeyOption = 1004;
constexpr int UpdateOption = 1005;
constexpr int SkipExistingOption = 1006;
constexpr int DateOrderOption = 1007;
constexpr int TransliterateOption = 1008;
constexpr int ScoresOption = 1009;
constexpr int RatingOption = 1010;
constexpr int DateOption = 1011;
constexpr int AgainOption = 1012;
constexpr int ShortenOption = 1013;
constexpr int InsteadOfOption = 1014;
constexpr int UnpostOption = 1015;
constexpr int PostingsOption = 1016;

}  // namespace

// The table is built at the first call and the same object is handed out after that, so the
// reference stays good for the whole run. The options whose value is read below are the ones with
// a text such as "a file" at the end of their row.
const CommandLine& ImportCommandLine() {
  static const CommandLine line{"golf-import",
                                Usage,
                                Help,
                                {{"dry-run", 0, DryRunOption},
                                 {"replace", 0, ReplaceOption},
                                 {"update", 0, UpdateOption},
                                 {"skip-existing", 0, SkipExistingOption},
                                 {"date-order", 0, DateOrderOption, "dmy or mdy"},
                                 {"transliterate", 0, TransliterateOption},
                                 {"shorten", 0, ShortenOption},
                                 {"deleted", 0, DeletedOption},
                                 {"key", 0, KeyOption, "a key name"},
                                 {"scores", 0, ScoresOption, "a file"},
                                 {"rating", 0, RatingOption, "a course rating"},
                                 {"date", 0, DateOption, "a date"},
                                 {"again", 0, AgainOption},
                                 {"instead-of", 0, InsteadOfOption, "a file"},
                                 {"unpost", 0, UnpostOption, "a file"},
                                 {"postings", 0, PostingsOption}},
                                1};
  return line;
}

namespace {

// Shared by both readers, so that a roster import and a posting word the same mistake alike.
constexpr const char* DateOrderProblem =
    "--date-order is dmy (day/month/year) or mdy (month/day/year)";

// Accepts just the two lower-case words; "DMY" or an empty value gives false and leaves order as
// it was.
bool ReadDateOrder(const std::string& value, DateOrder& order) {
  if (value != "dmy" && value != "mdy") return false;
  order = value == "dmy" ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
  return true;
}

// What the options ask for; the usage error they make otherwise.
std::string ReadRequest(const ParsedArguments& given, ImportRequest& request) {
  // Counts the mode options met so far. The value of request.Existing alone could not tell a mode
  // that was asked for from the one the request started with.
  int existingModes = 0;
  // Set by the three options that say how a sheet's cells are read, and held until after the loop,
  // because --deleted may come later on the command line.
  bool cellOptions = false;
  for (const GivenOption& option : given.Options) {
    if (option.Id == DryRunOption) {
      request.DryRun = true;
    } else if (option.Id == ReplaceOption || option.Id == UpdateOption ||
               option.Id == SkipExistingOption) {
      const ExistingGolfer mode = option.Id == ReplaceOption  ? ExistingGolfer::Replace
                                  : option.Id == UpdateOption ? ExistingGolfer::Update
                                                              : ExistingGolfer::Skip;
      // The first mode finds the count at 0 and passes. With "--update --replace" the second finds
      // 1 and a different mode, which is an error; "--update --update" repeats the same mode and
      // is accepted.
      if (existingModes++ > 0 && mode != request.Existing)
        return "--replace, --update and --skip-existing go one at a time";
      request.Existing = mode;
    } else if (option.Id == DateOrderOption) {
      // When the option is given more than once, the last order holds.
      if (!ReadDateOrder(option.Value, request.Rules.Dates)) return DateOrderProblem;
      cellOptions = true;
    } else if (option.Id == TransliterateOption) {
      request.Rules.Transliterate = true;
      cellOptions = true;
    } else if (option.Id == ShortenOption) {
      request.Rules.Shorten = true;
      cellOptions = true;
    } else if (option.Id == DeletedOption) {
      request.Deleted = true;
    } else if (option.Id == KeyOption) {
      request.Keys.push_back(option.Value);
    }
  }
  // Whether options go together is checked only after all of them are read, so "--key SMITH
  // --deleted" is as good as the other order.
  if (!request.Keys.empty() && !request.Deleted) return "--key goes with --deleted";
  if (cellOptions && request.Deleted)
    return "--date-order, --transliterate and --shorten are for a sheet; DELETED.DTA holds what "
           "golf stored";
  for (const std::string& key : request.Keys) {
    // Tested in the form keys are compared in, so a key of which nothing is left in that form is
    // refused here instead of being looked up.
    if (KeyAsCompared(key).empty()) return "--key needs a key name";
  }
  // A file named on the command line comes before the default, so --deleted with a file reads that
  // file and --deleted alone reads DeletedFileName. A roster import has no default.
  if (!given.Operands.empty()) {
    request.Path = given.Operands[0];
  } else if (request.Deleted) {
    request.Path = DeletedFileName;
  } else {
    return "say which file to import (- for standard input)";
  }
  // An empty text means the request is complete; RunImport treats anything else as a usage error.
  return "";
}

// The --scores run's request; a usage error when the options do not go together.
std::string ReadScoresRequest(const ParsedArguments& given, ScoresRequest& request) {
  bool scores = false;
  bool unpost = false;
  bool list = false;
  // Options of the other jobs are collected instead of refused at once, since the message names
  // the job and --scores or --unpost may still follow.
  std::vector<std::string> others;
  // Kept as typed until the loop is over, because a later --date-order can change how it reads.
  std::optional<std::string> date;
  for (const GivenOption& option : given.Options) {
    if (option.Id == ScoresOption || option.Id == UnpostOption) {
      // Covers one of the two given twice as well as both together; either way there would be two
      // files for the one Path.
      if (scores || unpost) return "--scores and --unpost take one file";
      (option.Id == ScoresOption ? scores : unpost) = true;
      request.Path = option.Value;
    } else if (option.Id == PostingsOption) {
      list = true;
    } else if (option.Id == InsteadOfOption) {
      // An empty InsteadOf stands for "not given" in every check below, so an empty value has to
      // be refused here; let through, it would turn the run into a plain posting.
      if (!request.InsteadOf.empty()) return "--instead-of takes one file";
      request.InsteadOf = option.Value;
      if (request.InsteadOf.empty()) return "--instead-of needs a file";
    } else if (option.Id == DryRunOption) {
      request.DryRun = true;
    } else if (option.Id == AgainOption) {
      request.Again = true;
    } else if (option.Id == RatingOption) {
      // The bounds are those of int16_t, so the cast below cannot lose anything: 32767 passes and
      // 32768 is reported as out of range.
      NumberRead read = ReadCellNumber(option.Value, -32768, 32767);
      if (read.Problem == NumberProblem::OutOfRange) {
        return "--rating: \"" + option.Value +
               "\" is out of range: golf keeps whole numbers from -32768 to 32767";
      }
      // Any other text that gave no number ends here, before Number is used.
      if (!read.Number) return "--rating needs a whole number from -32768 to 32767";
      request.Rules.Rating = static_cast<int16_t>(read.Number->Value);
      // When the rating had to be rounded, the text as typed is kept beside the whole number.
      if (read.Number->Rounded) request.Rules.RatingRounded = TrimmedCell(option.Value);
    } else if (option.Id == DateOption) {
      date = option.Value;
    } else if (option.Id == DateOrderOption) {
      if (!ReadDateOrder(option.Value, request.Rules.Dates)) return DateOrderProblem;
    } else if (option.Id == TransliterateOption || option.Id == ShortenOption) {
      // A posting finds every golfer by the name as written so; the options ask nothing more.
    } else {
      // What a roster import or a restore is asked for means nothing to a posting.
      others.push_back(option.Id == ReplaceOption        ? "--replace"
                       : option.Id == UpdateOption       ? "--update"
                       : option.Id == SkipExistingOption ? "--skip-existing"
                       : option.Id == KeyOption          ? "--key"
                                                         : "--deleted");
    }
  }
  // The option named in the messages below. It says --scores also when neither was given, but that
  // case returns before the name is used.
  const char* job = unpost ? "--unpost" : "--scores";
  if (list) {
    // The count includes --postings itself, so a second option of any kind, such as --dry-run or
    // --postings again, is already too much.
    if (scores || unpost || given.Options.size() > 1 || !given.Operands.empty())
      return "--postings goes alone";
    request.Does = ScoresRequest::Job::List;
    return "";
  }
  // Reached when an option such as --rating brought the run here without a job. InsteadOf picks
  // the message that names the option at fault.
  if (!scores && !unpost) {
    return request.InsteadOf.empty() ? "--rating, --date and --again go with --scores"
                                     : "--instead-of goes with --scores";
  }
  // Taking back has no use for either option; when both are given, --again is the one named.
  if (unpost && (request.Again || !request.InsteadOf.empty()))
    return std::string(request.Again ? "--again" : "--instead-of") + " goes with --scores";
  if (request.Again && !request.InsteadOf.empty())
    return "--again and --instead-of go one at a time";
  // The checks above leave three cases: --unpost takes back, --scores with --instead-of replaces,
  // and --scores without it posts.
  request.Does = unpost                      ? ScoresRequest::Job::TakeBack
                 : request.InsteadOf.empty() ? ScoresRequest::Job::Post
                                             : ScoresRequest::Job::Replace;
  // Standard input can be read through only once, so it cannot supply both sheets.
  if (request.Path == "-" && request.InsteadOf == "-")
    return "--scores and --instead-of cannot both read standard input";
  if (date) {
    // Read by --date-order wherever that stands.
    std::string problem;
    request.Rules.Date = ReadScoreDate(*date, request.Rules.Dates, problem);
    if (!request.Rules.Date) return "--date: " + problem;
  }
  // Only the first of these options is named, even when several were given.
  if (!others.empty()) return others.front() + " does not go with " + job;
  if (!given.Operands.empty()) {
    // "--scores --dry-run results.csv": the option took the next argument as its file.
    if (request.Path.size() > 1 && request.Path[0] == '-') {
      // For "--scores --dry-run results.csv" Path is "--dry-run" and the operand is results.csv,
      // so the advice reads "--scores results.csv --dry-run". A lone "-" means standard input; the
      // length test keeps it out of this case.
      return std::string(job) + " takes the file right after it, where \"" + request.Path +
             "\" stands; give the file first: " + job + " " + given.Operands.front() + " " +
             request.Path;
    }
    return std::string(job) + " names its file; \"" + given.Operands.front() + "\" is one too many";
  }
  // An empty value, as in --scores "", gets this far because the flag is set although Path holds
  // nothing.
  if (request.Path.empty()) return std::string(job) + " needs a file (- for standard input)";
  return "";
}

// One of these options is enough, with or without --scores. That way "--rating 72 results.csv"
// gets a usage error from ReadScoresRequest, where ReadRequest would pass over the option and
// import the file as a roster. --dry-run and --date-order are not listed, as they serve both kinds
// of run.
bool AsksForScores(const ParsedArguments& given) {
  for (const GivenOption& option : given.Options) {
    if (option.Id == ScoresOption || option.Id == RatingOption || option.Id == DateOption ||
        option.Id == AgainOption || option.Id == InsteadOfOption || option.Id == UnpostOption ||
        option.Id == PostingsOption) {
      return true;
    }
  }
  return false;
}

}  // namespace

int RunImport(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
  const CommandLine& line = ImportCommandLine();
  ReadArguments read = ReadCommandLine(line, argc, argv, out, err);
  // With an exit status already settled while the arguments were read, there is no request to
  // carry out.
  if (read.Exit) return *read.Exit;
  // The two readers fill different request types, so the choice is made before either runs. Both
  // return their complaint as text, and nothing is started until that text is empty.
  if (AsksForScores(read.Given)) {
    ScoresRequest scores;
    std::string problem = ReadScoresRequest(read.Given, scores);
    if (!problem.empty()) return UsageError(line, err, problem);
    return PostScoresRun(scores, line, in, out, err);
  }
  ImportRequest request;
  std::string problem = ReadRequest(read.Given, request);
  if (!problem.empty()) return UsageError(line, err, problem);
  return ImportGolfers(request, line, in, out, err);
}
