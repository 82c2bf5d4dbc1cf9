// The run of golf-import --scores and --unpost: the sheets read, the posting log settled and
// checked, the rounds added or taken back (or both), the new GOLF.DAT put in place with the log
// entry on each side of its rename; and --postings.

#include "posting/scores_run.h"

#include <climits>
#include <ctime>
#include <optional>

#include "command_line/command_line.h"
#include "files/whole_file.h"
#include "posting/post_scores.h"
#include "posting/posting_plan.h"
#include "records/data_change.h"
#include "records/posting_history.h"
#include "records/posting_log.h"
#include "records/program_files.h"
#include "sheets/findings_report.h"
#include "text/fingerprint.h"
#include "text/text_rules.h"

namespace {

using Job = ScoresRequest::Job;

// A club's sheet, and a log of many years of postings, are far smaller.
constexpr InputBound LargestSheet{64u << 20, " for a results sheet", " for a results sheet"};
bool IsPostingLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return ReadPostingLine(line, LoggedFields::None).has_value();
}

// The records of the postings a log of that size names, about three times its bytes.
constexpr size_t LargestKept = size_t(256) << 20;

constexpr ChangeLog Log{
    PostingLogName, PostingLogFileNumber, LargestPostingLog,     "is too large to be a posting log",
    IsPostingLine,  KeptRecordsName,      KeptRecordsFileNumber, int(KeptPairLength)};

ChangeWords WordsOf(Job job) {
  return job == Job::TakeBack  ? ChangeWords::TakeBack
         : job == Job::Replace ? ChangeWords::Replacement
                               : ChangeWords::Posting;
}

std::string Shown(const std::string& path) {
  return path == "-" ? "(standard input)" : path;
}

PostingAsked Asked(const ScoresRequest& request) {
  PostingAsked asked;
  asked.Name = Shown(request.Path);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  char time[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  asked.Day = day;
  asked.Time = time;
  asked.Again = request.Again;
  return asked;
}

int Refused(std::ostream& err, size_t refusals, const DataRead& data) {
  err << RefusedLine(0, refusals, data.Records.size(), data.Missing);
  return ExitStatusOf(ChangeOutcome::Refused);
}

// The plan's findings; with them, one line a golfer when lines is set.
ImportReport Report(const PostingPlan& plan, const ChangeResult& result, const std::string& name,
                    bool lines, bool dryRun) {
  ImportReport report;
  for (const Finding& f : plan.Notes) report.Finding(f, true);
  for (const Finding& f : plan.Refusals) report.Finding(f, false);
  for (const Finding& f : plan.LogNotes) report.Finding(f, true);
  // As the roster import says it: the posting's GOLF.DAT leaves the partial record out.
  const size_t tail = result.Locked ? result.LookedTailBytes : result.Data.TailBytes;
  if (tail > 0) report.Finding({DataFileName, 0, "", PartialRecordNote(tail)}, true);
  if (!lines) return report;
  if (plan.Pending.Does != PostingLine::Job::Post) {
    // Said after the sheet's own findings, before those of the file as a whole.
    for (const std::string& text : plan.Lines) report.Entries.push_back({LONG_MAX - 1, true, text});
    return report;
  }
  for (const PostedGolfer& golfer : plan.Posting.Golfers) {
    report.Entries.push_back(
        {golfer.Line, true,
         name + ":" + std::to_string(golfer.Line) + ": " + PostingLineFor(golfer, dryRun)});
  }
  return report;
}

// What the run says once the change is made, or why it was not.
int SayOutcome(const ScoresRequest& request, const CommandLine& line, const PostingPlan& plan,
               const ChangeResult& result, std::ostream& out, std::ostream& err) {
  const ChangeOutcome outcome = result.Outcome;
  const int status = ExitStatusOf(outcome);
  const ChangeWords words = WordsOf(request.Does);
  const std::string name = Shown(request.Path);
  if (result.Data.JournalNotice) err << "golf-import: " << *result.Data.JournalNotice << "\n";
  if (result.Data.Problem != DataProblem::None) {
    err << DataRefusal(result.Data, words);
    return status;
  }
  if (outcome == ChangeOutcome::LogUnreadable) {
    err << "golf-import: " << result.Problem << "; " << NothingDone(words) << "\n";
    return status;
  }
  if (outcome == ChangeOutcome::NotSettled) {
    err << "golf-import: " << result.What->Message << " " << result.What->Place << "; "
        << NothingDone(words) << "\n";
    return status;
  }
  if (outcome == ChangeOutcome::Refused) {
    Report(plan, result, name, false, false).Print(out, err);
    return Refused(err, plan.Refusals.size(), result.Data);
  }
  if (outcome == ChangeOutcome::DryRun || outcome == ChangeOutcome::DryRunNotWritable) {
    Report(plan, result, name, true, true).Print(out, err);
    err << "golf-import: dry run: " << ShownToTerminal(plan.WouldBeDone);
    if (outcome == ChangeOutcome::DryRunNotWritable)
      err << ", but " << result.NotWritable << ", so the real run would fail";
    err << "; nothing was written\n";
    return FinishOutput(line, out, err, status);
  }
  if (outcome == ChangeOutcome::NotReplaced || outcome == ChangeOutcome::ReplacedNotSynced) {
    Report(plan, result, name, false, false).Print(out, err);
    err << ReplaceFailure(result, words);
    return status;
  }
  if (outcome == ChangeOutcome::Unchanged) {
    // No job plans a change that leaves every record as it was; said plainly should one.
    Report(plan, result, name, false, false).Print(out, err);
    err << "golf-import: GOLF.DAT is left as it was; " << NothingDone(words) << "\n";
    return status;
  }
  Report(plan, result, name, true, false).Print(out, err);
  if (result.Notice) err << "golf-import: " << *result.Notice << "\n";
  if (outcome == ChangeOutcome::NotLoggedAfter) {
    err << "golf-import: " << result.What->Message << " " << result.What->Place << "; "
        << ShownToTerminal(plan.Done)
        << ", and the new GOLF.DAT is in place; the next run of golf-import --scores settles "
           "the entry in "
        << PostingLogName << "\n";
    return status;
  }
  err << "golf-import: " << ShownToTerminal(plan.Done) << " and logged in " << PostingLogName
      << "; GOLF.DAT holds " << result.Plan.Records.size() << "\n";
  const int finished = FinishOutput(line, out, err, status);
  if (finished != status) {
    // The output failed once the change was made: that it was made is not lost with it.
    err << "golf-import: "
        << (request.Does == Job::Post ? "the scores are posted all the same, and logged"
                                      : "the change is made all the same, and logged")
        << "; only the lines saying what each golfer was given could not be written\n";
  }
  return finished;
}

// --postings: the log read as it is, nothing locked or settled.
int ListRun(const CommandLine& line, std::ostream& out, std::ostream& err) {
  WholeFile log = ReadWholeFile(PostingLogName, {Log.Largest, true, false});
  if (log.Problem == ReadProblem::Missing) {
    err << "golf-import: no postings: there is no " << PostingLogName << " here\n";
    return FinishOutput(line, out, err, ExitDone);
  }
  if (log.Problem != ReadProblem::None) {
    err << "golf-import: "
        << (log.Problem == ReadProblem::TooLarge ? std::string(PostingLogName) + " " + Log.TooLarge
                                                 : ReadProblemText(PostingLogName, log))
        << "\n";
    return ExitFileProblem;
  }
  static constexpr const char* States[] = {"posted", "taken back", "replaced", "not posted",
                                           "cut short, not settled"};
  ImportReport report;
  for (const PostingSummary& p : ListPostings(log.Bytes)) {
    report.Entries.push_back(
        {1, true,
         p.Day + " " + p.Time + "  " + p.FileName + "  " + Counted(p.Golfers, "golfer", "golfers") +
             ", " + Counted(p.Rounds, "round", "rounds") + "  " + States[int(p.Now)]});
  }
  report.Print(out, err);
  return FinishOutput(line, out, err, ExitDone);
}

}  // namespace

int PostScoresRun(const ScoresRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  if (request.Does == Job::List) return ListRun(line, out, err);
  const ChangeWords words = WordsOf(request.Does);
  // The sheet a replacement takes the place of, read first; the routine reads the new one.
  std::string oldText;
  if (request.Does == Job::Replace) {
    if (auto problem = ReadToolInput(request.InsteadOf, in, LargestSheet, oldText)) {
      err << ShownToTerminal("golf-import: " + *problem + "; " + NothingDone(words)) << "\n";
      return ExitFileProblem;
    }
  }
  // A sheet that names a posting to take back is found by its golfers and scores without the
  // --rating it was posted with.
  ScoreSheetRules naming = request.Rules;
  if (!naming.Rating) naming.Rating = 0;
  const ScoreSheet old = request.Does == Job::Replace
                             ? ReadScoreSheet(oldText, Shown(request.InsteadOf), naming)
                             : ScoreSheet{};
  const PostingAsked asked = Asked(request);
  // The golfers' records a take-back puts back, kept beside the log: read only by the jobs that
  // take a posting back, which the lines they name it by check.
  std::string kept;
  if (request.Does != Job::Post) {
    WholeFile file = ReadWholeFile(KeptRecordsName, {LargestKept, true, false});
    if (file.Problem != ReadProblem::None && file.Problem != ReadProblem::Missing) {
      err << "golf-import: "
          << (file.Problem == ReadProblem::TooLarge
                  ? std::string(KeptRecordsName) + " is too large to be a posting log's records"
                  : ReadProblemText(KeptRecordsName, file))
          << "; " << NothingDone(words) << "\n";
      return ExitFileProblem;
    }
    kept = std::move(file.Bytes);
  }
  ScoreSheet sheet;
  PostingPlan last;
  DataChange change;
  change.Input = {request.Path, &in, LargestSheet, [&](std::string text) {
                    sheet = ReadScoreSheet(text, Shown(request.Path),
                                           request.Does == Job::TakeBack ? naming : request.Rules);
                  }};
  change.DryRun = request.DryRun;
  change.Log = Log;
  change.Plan = [&](const std::vector<GolferRecord>& records, std::string_view log) {
    last = request.Does == Job::TakeBack  ? PlanTakeBack(records, sheet, log, asked, kept)
           : request.Does == Job::Replace ? PlanReplacement(records, sheet, old, log, asked, kept)
                                          : PlanPosting(records, sheet, log, asked);
    ChangePlan plan;
    plan.Refused = !last.Refusals.empty();
    // GOLF.DAT's records and the golfers' records before and after are many: moved, not copied.
    plan.Records = std::move(last.Records);
    plan.Settling = last.Settling;
    PostingLine& pending = last.Pending;
    if (pending.Does != PostingLine::Job::TakeBack) {
      // The records before and after go to POSTED.REC; the line names them there.
      plan.Kept = KeptRecordsOf(pending.Golfers);
      pending.RecordsApart = true;
      pending.RecordsLength = plan.Kept.size();
      pending.RecordsCheck = FingerprintHex(plan.Kept);
    }
    plan.BeforeRename = [&pending](uint64_t keptAt) {
      pending.RecordsAt = keptAt;
      return PostingLineText(pending);
    };
    std::vector<LoggedGolfer> golfers = std::move(last.Pending.Golfers);
    PostingLine word = last.Pending;
    last.Pending.Golfers = std::move(golfers);
    word.What = PostingLine::Kind::NotPosted;
    plan.IfNotReplaced = PostingLineText(word);
    word.What = PostingLine::Kind::Posted;
    plan.AfterRename = PostingLineText(word);
    return plan;
  };
  const ChangeResult result = ChangeDataFile(change);
  if (result.Outcome == ChangeOutcome::InputUnreadable) {
    // The path as typed may hold any byte: shown escaped, as every message with it is.
    err << ShownToTerminal(InputRefusal(result, words)) << "\n";
    return ExitStatusOf(result.Outcome);
  }
  return SayOutcome(request, line, last, result, out, err);
}
