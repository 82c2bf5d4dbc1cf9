// The run of golf-import --scores: the sheet read, the posting log settled and checked, the
// rounds added, the new GOLF.DAT put in place with the log entry on each side of its rename.

#include "posting/scores_run.h"

#include <ctime>
#include <optional>

#include "command_line/command_line.h"
#include "posting/post_scores.h"
#include "posting/posting_plan.h"
#include "records/data_change.h"
#include "records/posting_log.h"
#include "records/program_files.h"
#include "sheets/findings_report.h"
#include "text/sha256.h"
#include "text/text_rules.h"

namespace {

// A club's sheet, and a log of many years of postings, are far smaller.
constexpr InputBound LargestSheet{64u << 20, " for a results sheet", " for a results sheet"};
constexpr ChangeLog Log{PostingLogName, PostingLogFileNumber, 64u << 20,
                        "is too large to be a posting log"};

PostingAsked Asked(const ScoresRequest& request, const ScoreSheet& sheet) {
  PostingAsked asked;
  asked.Name = request.Path == "-" ? "(standard input)" : request.Path;
  asked.SheetDigest = Sha256Hex(sheet.Contents);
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

int Refused(std::ostream& err, size_t refusals, size_t held) {
  err << RefusedLine(0, refusals, held);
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
  for (const PostedGolfer& golfer : plan.Posting.Golfers) {
    report.Entries.push_back(
        {golfer.Line, true,
         name + ":" + std::to_string(golfer.Line) + ": " + PostingLineFor(golfer, dryRun)});
  }
  return report;
}

// What the run says once the change is made, or why it was not.
int SayOutcome(const PostingAsked& asked, const CommandLine& line, const PostingPlan& plan,
               const ChangeResult& result, std::ostream& out, std::ostream& err) {
  const ChangeOutcome outcome = result.Outcome;
  const int status = ExitStatusOf(outcome);
  if (result.Data.JournalNotice) err << "golf-import: " << *result.Data.JournalNotice << "\n";
  if (result.Data.Problem != DataProblem::None) {
    err << DataRefusal(result.Data, ChangeWords::Posting);
    return status;
  }
  if (outcome == ChangeOutcome::LogUnreadable) {
    err << "golf-import: " << result.Problem << "; nothing was posted\n";
    return status;
  }
  if (outcome == ChangeOutcome::NotSettled) {
    err << "golf-import: " << result.What->Message << " " << result.What->Place
        << "; nothing was posted\n";
    return status;
  }
  const ScorePosting& posting = plan.Posting;
  if (outcome == ChangeOutcome::Refused) {
    Report(plan, result, asked.Name, false, false).Print(out, err);
    return Refused(err, plan.Refusals.size(), result.Data.Records.size());
  }
  const std::string posted = Counted(int(posting.Golfers.size()), "golfer", "golfers") + ", " +
                             Counted(posting.Rounds, "round", "rounds");
  if (outcome == ChangeOutcome::DryRun || outcome == ChangeOutcome::DryRunNotWritable) {
    Report(plan, result, asked.Name, true, true).Print(out, err);
    err << "golf-import: dry run: " << posted << " would be posted";
    if (outcome == ChangeOutcome::DryRunNotWritable)
      err << ", but " << result.NotWritable << ", so the real run would fail";
    err << "; nothing was written\n";
    return FinishOutput(line, out, err, status);
  }
  if (outcome == ChangeOutcome::NotReplaced || outcome == ChangeOutcome::ReplacedNotSynced) {
    Report(plan, result, asked.Name, false, false).Print(out, err);
    err << ReplaceFailure(result, ChangeWords::Posting);
    return status;
  }
  Report(plan, result, asked.Name, true, false).Print(out, err);
  if (result.Notice) err << "golf-import: " << *result.Notice << "\n";
  if (outcome == ChangeOutcome::NotLoggedAfter) {
    err << "golf-import: " << result.What->Message << " " << result.What->Place << "; " << posted
        << " are posted and the new GOLF.DAT is in place; the next run of golf-import --scores "
           "settles the entry in "
        << PostingLogName << "\n";
    return status;
  }
  err << "golf-import: " << posted << " posted from " << ShownToTerminal(asked.Name)
      << " and logged in " << PostingLogName << "; GOLF.DAT holds " << posting.Records.size()
      << "\n";
  const int finished = FinishOutput(line, out, err, status);
  if (finished != status) {
    // The output failed once the posting was made: that it was made is not lost with it.
    err << "golf-import: the scores are posted all the same, and logged; only the lines saying "
           "what each golfer was given could not be written\n";
  }
  return finished;
}

}  // namespace

int PostScoresRun(const ScoresRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  ScoreSheet sheet;
  PostingAsked asked;
  PostingPlan last;
  DataChange change;
  change.Input = {request.Path, &in, LargestSheet, [&](std::string text) {
                    const std::string name =
                        request.Path == "-" ? "(standard input)" : request.Path;
                    sheet = ReadScoreSheet(text, name, request.Rules);
                    asked = Asked(request, sheet);
                  }};
  change.DryRun = request.DryRun;
  change.Log = Log;
  change.Plan = [&](const std::vector<GolferRecord>& records, std::string_view log) {
    last = PlanPosting(records, sheet, log, asked);
    ChangePlan plan;
    plan.Refused = !last.Refusals.empty();
    plan.Records = last.Posting.Records;
    plan.Settling = last.Settling;
    PostingLine word = last.Pending;
    plan.BeforeRename = PostingLineText(word);
    word.What = PostingLine::Kind::NotPosted;
    plan.IfNotReplaced = PostingLineText(word);
    word.What = PostingLine::Kind::Posted;
    plan.AfterRename = PostingLineText(word);
    return plan;
  };
  const ChangeResult result = ChangeDataFile(change);
  if (result.Outcome == ChangeOutcome::InputUnreadable) {
    // The path as typed may hold any byte: shown escaped, as every message with it is.
    err << ShownToTerminal(InputRefusal(result, ChangeWords::Posting)) << "\n";
    return ExitStatusOf(result.Outcome);
  }
  return SayOutcome(asked, line, last, result, out, err);
}
