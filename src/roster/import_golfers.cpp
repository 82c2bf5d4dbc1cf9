// The run of golf-import once its arguments are understood: the input read, the golfers merged
// with GOLF.DAT, and the new file written under the lock, all or nothing.

#include "roster/import_golfers.h"

#include <optional>
#include <string>
#include <utility>

#include "command_line/command_line.h"
#include "files/files.h"
#include "records/data_change.h"
#include "records/program_files.h"
#include "roster/deleted_reader.h"
#include "roster/import_report.h"
#include "roster/merge.h"
#include "sheets/csv_reader.h"
#include "sheets/findings_report.h"
#include "sheets/json_reader.h"
#include "text/failure.h"
#include "text/text_rules.h"

namespace {

// A club's file is small; this keeps a wrong file (a disk image) from filling the memory.
constexpr InputBound LargestInput{64u << 20, " for a club", " for a club's golfers"};

ImportSource ReadSource(const ImportRequest& request, const std::string& text) {
  ImportSource source;
  source.Name = request.Path == "-" ? "(standard input)" : request.Path;
  source.Rules = request.Rules;
  source.Rules.FindWritten = request.Existing == ExistingGolfer::Update;
  if (request.Deleted) {
    ReadDeletedGolfers(text, request.Keys, source);
  } else if (LooksLikeJson(text)) {
    ReadJsonGolfers(text, source);
  } else {
    ReadCsvGolfers(text, source);
  }
  return source;
}

size_t RefusalCount(const ImportSource& source, const MergeResult& merge) {
  return source.Refusals.size() + merge.Refusals.size();
}

int Refused(std::ostream& err, int golfers, size_t refusals, const DataRead& data) {
  err << RefusedLine(golfers, refusals, data.Records.size(), data.Missing);
  return ExitStatusOf(ChangeOutcome::Refused);
}

// "1 golfer added, 2 updated", as the mode counts them; would gives the dry run's form.
std::string Counts(const MergeResult& merge, const ImportRequest& request, bool would) {
  std::string out = Counted(merge.Added, "golfer", "golfers") + (would ? " would be" : "") +
                    (request.Deleted ? " restored" : " added");
  switch (request.Existing) {
    case ExistingGolfer::Refuse:
    case ExistingGolfer::Replace:
      out += ", " + std::to_string(merge.Replaced) + " replaced";
      if (merge.Unchanged > 0) out += ", " + std::to_string(merge.Unchanged) + " unchanged";
      break;
    case ExistingGolfer::Update:
      out += ", " + std::to_string(merge.Updated) + " updated";
      if (merge.Unchanged > 0) out += ", " + std::to_string(merge.Unchanged) + " unchanged";
      break;
    case ExistingGolfer::Skip:
      out += ", " + std::to_string(merge.Skipped) + " left as " +
             (merge.Skipped == 1 ? "it was" : "they were") + " (in GOLF.DAT already)";
      break;
  }
  return out;
}

// A purge cut before its rename leaves its journal and its new file, and lines in DELETED.DTA
// for golfers still in GOLF.DAT; golf's next start cuts those lines off again.
bool PurgeLeftUnfinished() {
  return FileExists(PurgeJournalFileName) && FileExists(PurgeNewFileName);
}

}  // namespace

MergeResult ImportRoster(const std::vector<GolferRecord>& records, const ImportSource& source,
                         ExistingGolfer existing) {
  return MergeGolfers(records, source, existing);
}

namespace {

// What the run says once the change is made, or why it was not.
int SayOutcome(const ImportRequest& request, const CommandLine& line, const ImportSource& source,
               const std::vector<MergeResult>& merges, const ChangeResult& result,
               std::ostream& out, std::ostream& err) {
  const ChangeOutcome outcome = result.Outcome;
  const int status = ExitStatusOf(outcome);
  const MergeResult& first = merges.front();
  const MergeResult& merge = merges.back();
  const size_t refusals = RefusalCount(source, first);
  ImportReport report;
  Describe(report, source, first, result.Locked ? result.LookedTailBytes : result.Data.TailBytes,
           request.DryRun && outcome != ChangeOutcome::InUse, request.Deleted);
  report.Print(out, err);
  if (refusals > 0) return Refused(err, RefusedGolfers(first), refusals, result.Data);
  if (!result.Locked) {
    if (outcome == ChangeOutcome::InUse) {
      err << DataRefusal(result.Data, ChangeWords::Import);
      return FinishOutput(line, out, err, status);
    }
    if (outcome == ChangeOutcome::DryRun || outcome == ChangeOutcome::DryRunNotWritable) {
      err << "golf-import: dry run: " << Counts(first, request, true) << "; GOLF.DAT would hold "
          << first.Records.size();
      if (outcome == ChangeOutcome::DryRunNotWritable)
        err << ", but " << result.NotWritable << ", so the real run would fail";
      err << "; nothing was written\n";
      return FinishOutput(line, out, err, status);
    }
    err << "golf-import: " << Counts(first, request, false) << "; GOLF.DAT unchanged, holds "
        << result.Data.Records.size() << "\n";
    return status;
  }
  if (result.Data.JournalNotice) err << "golf-import: " << *result.Data.JournalNotice << "\n";
  if (result.Data.Problem != DataProblem::None) {
    err << DataRefusal(result.Data, ChangeWords::Import);
    return status;
  }
  if (outcome == ChangeOutcome::Refused) {
    ImportReport again;
    for (const Finding& f : merge.Refusals) again.Finding(f, false);
    again.Print(out, err);
    return Refused(err, RefusedGolfers(merge), merge.Refusals.size(), result.Data);
  }
  if (result.Notice) err << "golf-import: " << *result.Notice << "\n";
  if (result.What) {
    err << ReplaceFailure(result, ChangeWords::Import);
    return status;
  }
  // Said once the new file is in place, never before.
  ImportReport changes;
  DescribeChanges(changes, source, merge);
  changes.Print(out, err);
  err << "golf-import: " << Counts(merge, request, false) << "; GOLF.DAT now holds "
      << merge.Records.size() << "\n";
  const int finished = FinishOutput(line, out, err, status);
  if (finished != status) {
    // The output failed once GOLF.DAT was replaced: that it was is not lost with it.
    err << "golf-import: GOLF.DAT is changed all the same; only the lines saying what changed "
           "for each golfer could not be written\n";
  }
  return finished;
}

}  // namespace

int ImportGolfers(const ImportRequest& request, const CommandLine& line, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  if (request.Deleted && PurgeLeftUnfinished()) {
    err << "golf-import: a purge was cut short in this folder (GOLFFILT.JNL and GOLFFILT.DAT are "
           "left), so DELETED.DTA may hold golfers still in GOLF.DAT. Start golf once, which puts "
           "the folder back, then run golf-import again. Nothing was imported.\n";
    return ExitStatusOf(ChangeOutcome::Refused);
  }
  ImportSource source;
  std::vector<MergeResult> merges;
  DataChange change;
  change.Input = {request.Path, &in, LargestInput,
                  [&](std::string text) { source = ReadSource(request, text); }};
  change.DryRun = request.DryRun;
  change.Plan = [&](const std::vector<GolferRecord>& records, std::string_view) {
    merges.push_back(ImportRoster(records, source, request.Existing));
    const MergeResult& merge = merges.back();
    ChangePlan plan;
    plan.Refused = !merge.Refusals.empty() || (merges.size() == 1 && !source.Refusals.empty());
    plan.Records = merge.Records;
    return plan;
  };
  const ChangeResult result = ChangeDataFile(change);
  if (result.Outcome == ChangeOutcome::InputUnreadable) {
    // The path as typed may hold any byte: shown escaped, as every message with it is.
    err << ShownToTerminal(InputRefusal(result, ChangeWords::Import)) << "\n";
    return ExitStatusOf(result.Outcome);
  }
  if (merges.empty()) {
    // GOLF.DAT could not be read, so nothing was planned.
    err << DataRefusal(result.Data, ChangeWords::Import);
    return ExitStatusOf(result.Outcome);
  }
  return SayOutcome(request, line, source, merges, result, out, err);
}
