// What golf-import says of a roster import or a restore: a line a golfer, and the changes made.

#include "roster/import_report.h"

#include "records/data_swap.h"
#include "records/program_files.h"
#include "roster/golfer_changes.h"

namespace {

std::string GolferLine(const ImportSource& source, const GolferOutcome& outcome) {
  std::string text = source.Name + ":" + std::to_string(outcome.Line) + ": ";
  if (!outcome.Key.empty()) text += outcome.Key + ": ";
  return text;
}

std::string Record(int number) {
  return "record " + std::to_string(number);
}

}  // namespace

// The outcomes are worded on a dry run only, but the findings of both the reading and the merge
// are added either way. The flag passed with each is true for notes and outcome lines, false for
// refusals.
void Describe(ImportReport& report, const ImportSource& source, const MergeResult& merge,
              size_t tailBytes, bool dryRun, bool deleted) {
  if (dryRun) {
    for (const GolferOutcome& outcome : merge.Outcomes) {
      std::string text = GolferLine(source, outcome);
      // The record as it will stand, worked out only for the dry run that says it.
      const bool stored = outcome.RecordNumber > 0 &&
                          size_t(outcome.RecordNumber) <= merge.Records.size() &&
                          outcome.Result != GolferOutcome::Kind::Refused;
      const std::string summary =
          stored ? StoredSummary(merge.Records[size_t(outcome.RecordNumber - 1)]) : "";
      // Changes passes over some differences, such as trailing blanks, so its text can be empty
      // and needs words of its own here.
      const std::string changes = outcome.Changes.empty() ? "nothing changes" : outcome.Changes;
      switch (outcome.Result) {
        // A new golfer is appended, so with 40 records in GOLF.DAT the first one added is named as
        // record 41.
        case GolferOutcome::Kind::Added:
          text += std::string(deleted ? "would be restored" : "would be added") + " as " +
                  Record(outcome.RecordNumber) + ": " + summary;
          break;
        case GolferOutcome::Kind::Replaced:
          // The changes were worked out against the old record before the merge put the new one in
          // its place, so the summary after "then" shows the new one.
          text += "would replace " + Record(outcome.RecordNumber) + ": " + changes + "; then " +
                  summary;
          break;
        case GolferOutcome::Kind::Updated:
          text +=
              "would update " + Record(outcome.RecordNumber) + ": " + changes + "; then " + summary;
          break;
        case GolferOutcome::Kind::Unchanged:
          text += Record(outcome.RecordNumber) +
                  " would stay as it is: the input gives nothing "
                  "that differs";
          break;
        case GolferOutcome::Kind::Skipped:
          text += "in GOLF.DAT already (" + Record(outcome.RecordNumber) +
                  "), left as it is (--skip-existing)";
          break;
        // The reason is not given here: it comes with the refusals added after this loop.
        case GolferOutcome::Kind::Refused:
          text += "refused";
          break;
      }
      report.Entries.push_back({outcome.Line, true, text});
    }
  }
  for (const Finding& f : source.Notes) report.Finding(f, true);
  for (const Finding& f : merge.Notes) report.Finding(f, true);
  for (const Finding& f : source.Refusals) report.Finding(f, false);
  for (const Finding& f : merge.Refusals) report.Finding(f, false);
  if (tailBytes > 0) {
    report.Finding({DataFileName, 0, "", PartialRecordNote(tailBytes)}, true);
  }
}

// SayOutcome passes the last merge here, but the first one to Describe, and calls this only once
// the new file is in place.
void DescribeChanges(ImportReport& report, const ImportSource& source, const MergeResult& merge) {
  for (const GolferOutcome& outcome : merge.Outcomes) {
    const bool replaced = outcome.Result == GolferOutcome::Kind::Replaced;
    // Golfers added, skipped or unchanged get no line here; they show only in the closing counts.
    if (!replaced && outcome.Result != GolferOutcome::Kind::Updated) continue;
    report.Entries.push_back({outcome.Line, true,
                              GolferLine(source, outcome) + Record(outcome.RecordNumber) +
                                  (replaced ? " replaced: " : " updated: ") +
                                  (outcome.Changes.empty() ? "nothing changed" : outcome.Changes)});
  }
}
