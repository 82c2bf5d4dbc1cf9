#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "posting/post_scores.h"
#include "records/golfer_record.h"
#include "records/posting_log.h"
#include "sheets/score_sheet.h"

// The jobs of POSTED.LOG, each a plan: a sheet's rounds added to GOLF.DAT's records, a posting
// taken back, or a corrected sheet posted in place of one, each checked against what the log
// says, with the log's lines for the change; no file, lock or stream.

struct PostingAsked {
  std::string Name;  // the sheet as the messages name it
  std::string Day;   // now, as the log's lines say it
  std::string Time;
  bool Again = false;  // post a sheet that was posted before, or looks like a corrected copy
};

struct PostingPlan {
  std::vector<GolferRecord> Records;  // the new GOLF.DAT
  // The sheet posted (a posting or a replacement); its Records are moved into Records.
  ScorePosting Posting;
  // A take-back's or a replacement's line for each golfer; a posting's are PostingLineFor.
  std::vector<std::string> Lines;
  std::vector<Finding> Refusals;      // the sheets' and the job's, then the run's own
  std::vector<Finding> Notes;         // the sheets'
  std::vector<Finding> LogNotes;      // the log's, said after the refusals
  std::vector<std::string> Settling;  // lines settling jobs an earlier run left pending
  PostingLine Pending;                // the line before the rename; its words follow it
  // What the run says it would do, and did: "3 golfers, 3 rounds posted from results.csv".
  std::string WouldBeDone;
  std::string Done;
};

PostingPlan PlanPosting(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                        std::string_view log, const PostingAsked& asked);

// The posting the sheet names taken back: each of its golfers back to the record of before it.
// kept: POSTED.REC, where the lines written now keep the golfers' records.
PostingPlan PlanTakeBack(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                         std::string_view log, const PostingAsked& asked,
                         std::string_view kept = {});

// The posting old names taken back and the sheet posted in its place, in one change.
PostingPlan PlanReplacement(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                            const ScoreSheet& old, std::string_view log, const PostingAsked& asked,
                            std::string_view kept = {});
