#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "posting/post_scores.h"
#include "records/golfer_record.h"
#include "records/posting_log.h"
#include "sheets/score_sheet.h"

// The posting as a job: the sheet's rounds added to GOLF.DAT's records, checked against what
// POSTED.LOG says was posted before, with the log's lines for the change; no file, lock or stream.

struct PostingAsked {
  std::string Name;         // the sheet as the messages name it
  std::string SheetDigest;  // of the sheet's contents, as the log keeps it
  std::string Day;          // now, as the log's lines say it
  std::string Time;
  bool Again = false;  // post a sheet whose contents were posted before
};

struct PostingPlan {
  ScorePosting Posting;
  std::vector<Finding> Refusals;      // the sheet's and the posting's, then the run's own
  std::vector<Finding> Notes;         // the sheet's
  std::vector<Finding> LogNotes;      // the log's, said after the refusals
  std::vector<std::string> Settling;  // lines settling postings an earlier run left Pending
  PostingLine Pending;                // the line before the rename; Posted and NotPosted follow it
};

PostingPlan PlanPosting(const std::vector<GolferRecord>& records, const ScoreSheet& sheet,
                        std::string_view log, const PostingAsked& asked);

// The fingerprint of GOLF.DAT's bytes that the log's lines keep.
std::string RecordsDigest(const std::vector<GolferRecord>& records);
