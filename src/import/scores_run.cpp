// The run of golf-import --scores and --unpost: the sheet read, the posting log settled and
// checked, the rounds added or taken back (or both), the new GOLF.DAT put in place with the log
// entry on each side of its rename; and --postings.

#include "import/scores_run.h"

#include <cctype>
#include <climits>
#include <ctime>
#include <optional>

#include "command_line/command_line.h"
#include "files/files.h"
#include "files/whole_file.h"
#include "import/data_swap.h"
#include "import/import_report.h"
#include "import/post_scores.h"
#include "import/posting_search.h"
#include "import/run_import.h"
#include "import/sheet_digest.h"
#include "import/take_back.h"
#include "records/posting_history.h"
#include "records/posting_log.h"
#include "records/program_files.h"
#include "text/sha256.h"

namespace {

// A club's sheet, and a log of many years of postings, are far smaller.
constexpr size_t LargestSheet = 64u << 20;
constexpr size_t LargestLog = 64u << 20;

std::optional<std::string> ReadSheet(const std::string& path, std::istream& in, std::string& text) {
  const bool standardInput = path == "-";
  WholeFile input = standardInput ? ReadWholeStream(in, LargestSheet)
                                  : ReadWholeFile(path, {LargestSheet, false, true});
  text = std::move(input.Bytes);
  if (input.Problem == ReadProblem::None) return std::nullopt;
  const std::string name = standardInput ? "standard input" : path;
  if (input.Problem == ReadProblem::TooLarge) return name + " is too large for a results sheet";
  return ReadProblemText(name, input);
}

struct Now {
  std::string Day;
  std::string Time;
};

Now LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  char time[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {day, time};
}

// What a run that changed nothing says it did not do.
const char* NothingDone(ScoresRequest::Job job) {
  switch (job) {
    case ScoresRequest::Job::TakeBack:
      return "nothing was taken back";
    case ScoresRequest::Job::Replace:
      return "nothing was posted or taken back";
    default:
      return "nothing was posted";
  }
}

int DataRefused(std::ostream& err, const DataRead& data, ScoresRequest::Job job) {
  const bool inUse =
      data.Problem == DataProblem::InUseByGolf || data.Problem == DataProblem::InUseByOther;
  err << "golf-import: " << data.Message << (data.Message.ends_with(".") ? "" : ".") << " "
      << char(std::toupper(static_cast<unsigned char>(*NothingDone(job)))) << NothingDone(job) + 1;
  if (inUse) {
    err << "; run golf-import again once "
        << (data.Problem == DataProblem::InUseByGolf ? "golf" : "that program") << " has ended";
  }
  err << ".\n";
  return inUse || data.Problem == DataProblem::TooMany ? 1 : 2;
}

void OpenLog(FileTable& files) {
  OpenAppendFile(files, PostingLogName, PostingLogFileNumber);
  const int links = FileLinks(files, PostingLogFileNumber);
  if (links > 1) {
    Fail(std::string(PostingLogName) + " has " + std::to_string(links) +
             " links; golf-import appends only to a file of one name",
         std::string("in golf-import ") + PostingLogName);
  }
  // Half a line left by a run cut short must not run into the next one.
  EndPartialLine(files, PostingLogFileNumber);
}

void AppendLog(FileTable& files, const std::string& line, bool sync = true) {
  if (files.Open.count(PostingLogFileNumber) == 0) OpenLog(files);
  SetSyncEachWrite(files, PostingLogFileNumber, sync);
  WriteFields(files, PostingLogFileNumber, {line});
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

int Refused(std::ostream& err, size_t refusals, size_t held) {
  err << "golf-import: " << Counted(int(refusals), "refusal", "refusals")
      << "; nothing was written (GOLF.DAT holds " << held << ")\n";
  return 1;
}

// The golfers' lines and the log entry a job makes, or its refusals.
struct JobPlan {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT
  PostingLine Pending;
  std::vector<std::string> Lines;  // one a golfer, after the posting's own
  std::string Done;                // "2 golfers, 3 rounds posted from results.csv"
  std::string WouldBeDone;         // the dry run's
};

std::string Amount(int golfers, int rounds) {
  return Counted(golfers, "golfer", "golfers") + ", " + Counted(rounds, "round", "rounds");
}

// What a run reads before it looks at GOLF.DAT: the sheet, and for a take-back its rows only.
ScoreSheet ReadSheetFor(const std::string& path, const std::string& text,
                        const ScoresRequest& request, bool toTakeBack) {
  ScoreSheetRules rules = request.Rules;
  // A sheet posted with --rating names its posting by its golfers and scores without it.
  if (toTakeBack && !rules.Rating) rules.Rating = 0;
  return ReadScoreSheet(text, path == "-" ? "(standard input)" : path, rules);
}

int ListRun(std::ostream& out, std::ostream& err) {
  WholeFile logFile = ReadWholeFile(PostingLogName, {LargestLog, true, false});
  if (logFile.Problem == ReadProblem::Missing) {
    err << "golf-import: no postings: there is no " << PostingLogName << " here\n";
    return FinishOutput(ImportCommandLine(), out, err, ExitDone);
  }
  if (logFile.Problem != ReadProblem::None) {
    err << "golf-import: "
        << (logFile.Problem == ReadProblem::TooLarge
                ? std::string(PostingLogName) + " is too large to be a posting log"
                : ReadProblemText(PostingLogName, logFile))
        << "\n";
    return ExitUsage;
  }
  static constexpr const char* States[] = {"posted", "taken back", "replaced", "not posted",
                                           "cut short, not settled"};
  ImportReport report;
  for (const PostingSummary& p : ListPostings(logFile.Bytes)) {
    report.Entries.push_back({1, true,
                              p.Day + " " + p.Time + "  " + p.FileName + "  " +
                                  Amount(p.Golfers, p.Rounds) + "  " + States[int(p.Now)]});
  }
  report.Print(out, err);
  return FinishOutput(ImportCommandLine(), out, err, ExitDone);
}

}  // namespace

int PostScoresRun(const ScoresRequest& request, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  using Job = ScoresRequest::Job;
  if (request.Does == Job::List) return ListRun(out, err);
  const char* nothing = NothingDone(request.Does);
  std::string text;
  if (auto problem = ReadSheet(request.Path, in, text)) {
    err << "golf-import: " << *problem << "; " << nothing << "\n";
    return ExitUsage;
  }
  std::string oldText;
  if (request.Does == Job::Replace) {
    if (auto problem = ReadSheet(request.InsteadOf, in, oldText)) {
      err << "golf-import: " << *problem << "; " << nothing << "\n";
      return ExitUsage;
    }
  }
  const ScoreSheet sheet = ReadSheetFor(request.Path, text, request, request.Does == Job::TakeBack);
  const ScoreSheet oldSheet = request.Does == Job::Replace
                                  ? ReadSheetFor(request.InsteadOf, oldText, request, true)
                                  : ScoreSheet{};
  const std::string name = sheet.Name;
  const std::string sheetDigest = SheetDigest(sheet.Rows);
  auto digests = [](const ScoreSheet& one) {
    return SheetDigests{SheetDigest(one.Rows), Sha256Hex(one.Contents)};
  };

  LockedData locked;
  std::optional<DataRead> lockHeld = request.DryRun ? LockHeldElsewhere() : std::nullopt;
  DataRead data = lockHeld ? *lockHeld : request.DryRun ? LookAtDataFile() : LockDataFile(locked);
  // Every way out of the real run from here lets the lock go.
  struct Release {
    LockedData& Data;
    bool Locked;
    ~Release() {
      if (Locked) ReleaseDataFile(Data);
    }
  } release{locked, !request.DryRun};
  if (data.JournalNotice) err << "golf-import: " << *data.JournalNotice << "\n";
  if (data.Problem != DataProblem::None) return DataRefused(err, data, request.Does);

  WholeFile logFile = ReadWholeFile(PostingLogName, {LargestLog, true, false});
  if (logFile.Problem != ReadProblem::None && logFile.Problem != ReadProblem::Missing) {
    err << "golf-import: "
        << (logFile.Problem == ReadProblem::TooLarge
                ? std::string(PostingLogName) + " is too large to be a posting log"
                : ReadProblemText(PostingLogName, logFile))
        << "; " << nothing << "\n";
    return ExitUsage;
  }
  const std::string& logText = logFile.Bytes;
  const Now now = LocalNow();
  const std::string currentDigest = RecordsDigest(data.Records);
  PostingHistory history = ReadPostingLog(logText);
  const std::vector<PostingLine> settling =
      SettlePostings(history, currentDigest, now.Day, now.Time);
  if (!request.DryRun && !settling.empty()) {
    // A job cut short by a crash is settled before anything else changes GOLF.DAT.
    try {
      for (const PostingLine& line : settling) AppendLog(locked.Files, PostingLineText(line));
    } catch (const Failure& failure) {
      err << "golf-import: " << failure.Message << " " << failure.Place << "; " << nothing << "\n";
      return ExitUsage;
    }
  }

  const size_t held = data.Records.size();
  ImportReport report;
  size_t refusals = 0;
  auto refuse = [&](const std::string& file, const std::string& message) {
    report.Finding({file, 0, "", message}, false);
    ++refusals;
  };
  auto sheetFindings = [&](const ScoreSheet& one) {
    for (const Finding& f : one.Notes) report.Finding(f, true);
    for (const Finding& f : one.Refusals) report.Finding(f, false);
    refusals += one.Refusals.size();
  };
  // One line a golfer on standard output, after the sheet's own findings.
  auto golferLines = [&](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) report.Entries.push_back({LONG_MAX - 1, true, line});
  };
  JobPlan plan;
  plan.Pending.Day = now.Day;
  plan.Pending.Time = now.Time;
  plan.Pending.Before = currentDigest;
  plan.Pending.FileName = name;
  plan.Pending.Sheet = sheetDigest;
  const std::vector<SheetGolfer> golfers = SheetGolfers(sheet.Rows);

  // The posting a take-back or a replacement undoes; its refusal otherwise.
  auto target = [&](const ScoreSheet& named) {
    sheetFindings(named);
    if (!named.Refusals.empty()) return -1;
    const FoundPosting found =
        FindPosting(history, logText, digests(named), SheetGolfers(named.Rows));
    if (found.Index < 0) refuse(named.Name, found.Problem);
    return found.Index;
  };
  auto refuseChanged = [&](const std::vector<ChangedGolfer>& changed) {
    for (const ChangedGolfer& golfer : changed) refuse(name, ChangedText(golfer));
    refuse(name, std::string("nothing is taken back while a golfer has changed since: --unpost "
                             "the later posting first, or mend the golfer by hand in golf"));
  };

  if (request.Does == Job::TakeBack) {
    if (const int index = target(sheet); index >= 0) {
      const PostingLine line = ReadLoggedLine(logText, history.Postings[size_t(index)]);
      TakeBackPlan back =
          TakeBack(std::move(data.Records), line.Golfers, StandingAfter(history, logText, index));
      if (!back.Changed.empty()) {
        refuseChanged(back.Changed);
      } else {
        plan.Records = std::move(back.Records);
        plan.Lines = std::move(back.Lines);
        plan.Pending.Does = PostingLine::Job::TakeBack;
        plan.Pending.Sheet = plan.Pending.OfSheet = line.Sheet;
        plan.Pending.OfAfter = line.After;
        const std::string what = "the posting " + PostingNamed(line) + " (" +
                                 Amount(line.GolferCount, back.Rounds) + ")";
        plan.WouldBeDone = what + " would be taken back";
        plan.Done = what + " is taken back";
      }
    }
  } else if (request.Does == Job::Replace) {
    sheetFindings(sheet);
    const int index = sheet.Refusals.empty() ? target(oldSheet) : -1;
    const PostingLine line =
        index >= 0 ? ReadLoggedLine(logText, history.Postings[size_t(index)]) : PostingLine{};
    if (index >= 0 && line.Sheet == sheetDigest) {
      refuse(name, "says what " + oldSheet.Name + " says, as posted on " + line.Day +
                       "; there is nothing to correct");
    } else if (index >= 0) {
      ReplacementPlan replacement = ReplacePosting(std::move(data.Records), line.Golfers, sheet,
                                                   StandingAfter(history, logText, index));
      for (const Finding& f : replacement.Posting.Refusals) report.Finding(f, false);
      refusals += replacement.Posting.Refusals.size();
      if (!replacement.Back.Changed.empty()) {
        refuseChanged(replacement.Back.Changed);
      } else if (refusals == 0) {
        plan.Records = std::move(replacement.Posting.Records);
        plan.Lines = std::move(replacement.Lines);
        plan.Pending.Does = PostingLine::Job::Replace;
        plan.Pending.OfSheet = line.Sheet;
        plan.Pending.OfAfter = line.After;
        plan.Pending.Golfers = std::move(replacement.Golfers);
        const std::string what =
            Amount(int(replacement.Posting.Golfers.size()), replacement.Posting.Rounds) + " from " +
            name + " in place of the posting " + PostingNamed(line);
        plan.WouldBeDone = what + " would be posted";
        plan.Done = what + " posted";
      }
    }
  } else {
    sheetFindings(sheet);
    ScorePosting posting = PostScores(std::move(data.Records), sheet);
    for (const Finding& f : posting.Refusals) report.Finding(f, false);
    refusals += posting.Refusals.size();
    if (refusals == 0 && posting.Rounds == 0) refuse(name, "holds no scores to post");
    if (!request.Again) {
      if (auto before = PostedBefore(history, digests(sheet))) {
        refuse(name, *before);
      } else if (refusals == 0) {
        if (auto copy = CorrectedCopyOf(history, logText, golfers)) {
          const PostingLine& old = history.Postings[size_t(copy->Index)].Entry;
          refuse(name, "looks like a corrected copy of the sheet posted as " + PostingNamed(old) +
                           " (" + Counted(copy->RowsDiffering, "row differs", "rows differ") +
                           "): --instead-of " + old.FileName +
                           " posts it in that one's place, --again as a competition of its own");
        }
      }
    }
    for (const PostedGolfer& golfer : posting.Golfers) {
      report.Entries.push_back({golfer.Line, true,
                                name + ":" + std::to_string(golfer.Line) + ": " +
                                    PostingLineFor(golfer, request.DryRun)});
    }
    const std::string amount = Amount(int(posting.Golfers.size()), posting.Rounds);
    plan.WouldBeDone = amount + " would be posted";
    plan.Done = amount + " posted from " + name;
    plan.Pending.Golfers = LoggedGolfers(posting, sheet);
    plan.Records = std::move(posting.Records);
  }
  if (history.UnreadLines > 0) {
    report.Finding({PostingLogName, 0, "",
                    Counted(history.UnreadLines, "line", "lines") +
                        " that golf-import did not write, or a crash cut short, left unread"},
                   true);
  }
  if (refusals > 0) {
    // The golfers' lines of a posting are said only when it could go in.
    std::erase_if(report.Entries, [](const ImportReport::Entry& e) { return e.ToOut; });
    report.Print(out, err);
    return Refused(err, refusals, held);
  }
  golferLines(plan.Lines);
  if (request.DryRun) {
    report.Print(out, err);
    err << "golf-import: dry run: " << plan.WouldBeDone << "; nothing was written\n";
    return FinishOutput(ImportCommandLine(), out, err, ExitDone);
  }

  plan.Pending.What = PostingLine::Kind::Pending;
  plan.Pending.After = RecordsDigest(plan.Records);
  bool pendingWritten = false;
  ReplaceResult result;
  try {
    if (locked.Files.Open.count(PostingLogFileNumber) == 0) OpenLog(locked.Files);
    // On the disk before the new file takes the name: a change is never in GOLF.DAT alone.
    result = ReplaceWithImported(locked, plan.Records, [&] {
      AppendLog(locked.Files, PostingLineText(plan.Pending));
      pendingWritten = true;
    });
  } catch (const Failure& failure) {
    result = {ReplaceOutcome::NotReplaced, failure};
  }
  PostingLine word = plan.Pending;
  word.Golfers.clear();
  if (result.What) {
    report.Print(out, err);
    if (result.Outcome == ReplaceOutcome::NotReplaced && pendingWritten) {
      word.What = PostingLine::Kind::NotPosted;
      IgnoringFailure([&] { AppendLog(locked.Files, PostingLineText(word)); });
    }
    err << "golf-import: " << result.What->Message << " " << result.What->Place
        << (result.Outcome == ReplaceOutcome::NotReplaced
                ? std::string("; GOLF.DAT has not been changed, ") + nothing
                : "; the new GOLF.DAT is in place, and the next run of golf-import --scores "
                  "settles its entry in " +
                      std::string(PostingLogName))
        << "\n";
    return ExitUsage;
  }
  report.Print(out, err);
  word.What = PostingLine::Kind::Posted;
  try {
    // Not synced: while GOLF.DAT is the file the job made, its pending line says as much to the
    // next run; this line keeps saying it after golf has changed the file.
    AppendLog(locked.Files, PostingLineText(word), false);
  } catch (const Failure& failure) {
    err << "golf-import: " << failure.Message << " " << failure.Place << "; " << plan.Done
        << ", and the new GOLF.DAT is in place; the next run of golf-import --scores settles the "
           "entry in "
        << PostingLogName << "\n";
    return ExitUsage;
  }
  err << "golf-import: " << plan.Done << " and logged in " << PostingLogName << "; GOLF.DAT holds "
      << plan.Records.size() << "\n";
  return FinishOutput(ImportCommandLine(), out, err, ExitDone);
}
