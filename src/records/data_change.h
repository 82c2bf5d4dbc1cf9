#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_swap.h"
#include "records/golfer_record.h"
#include "text/failure.h"

// The one way a tool changes GOLF.DAT: look at it, plan, take golf's lock, settle what an earlier
// run left, read it again and plan again if it changed meanwhile, replace it in one rename with
// the job's line on its log first, and let the lock go. A job only plans: records in, records
// out, with the lines its log is to hold.

// What a job makes of GOLF.DAT's records (and its log's text, when it keeps one).
struct ChangePlan {
  bool Refused = false;               // nothing is written; the job's report says why
  std::vector<GolferRecord> Records;  // the new GOLF.DAT
  // Lines settling what an earlier run left in the log, appended (synced) under the lock before
  // anything else changes GOLF.DAT; written even when the plan is refused.
  std::vector<std::string> Settling;
  // Appended to the log's file of kept records (POSTED.REC) with BeforeRename, on the disk
  // with it: the golfers' records before and after, which the log's line names by where they
  // begin.
  std::string Kept;
  // On the disk before the new file takes the name (the posting's Pending line), so that the
  // change is never in GOLF.DAT alone; made once Kept is written, from where it begins there.
  std::function<std::string(uint64_t keptAt)> BeforeRename;
  // Appended if the rename was not made after BeforeRename was written (the NotPosted line).
  std::optional<std::string> IfNotReplaced;
  // Appended, not synced, once the new file is in place (the Posted line).
  std::optional<std::string> AfterRename;
};

using PlanChange =
    std::function<ChangePlan(const std::vector<GolferRecord>& records, std::string_view log)>;

// A log the job keeps beside GOLF.DAT (POSTED.LOG), read before each plan and appended under the
// lock; a log missing is empty.
struct ChangeLog {
  const char* Name = nullptr;
  int FileNumber = 0;
  size_t Largest = 0;
  const char* TooLarge = "";  // what it is too large to be: "is too large to be a posting log"
  // Whether a last line left without its end is one of the log's lines (saved by an editor that
  // drops the last line end), which is ended and kept; anything else there is what a crash or a
  // power cut left of a line never synced, and is cut off.
  bool (*IsLine)(std::string_view line) = nullptr;
  // The file beside it that a plan's Kept bytes are appended to, KeptBlock bytes a block.
  const char* KeptName = nullptr;
  int KeptFileNumber = 0;
  int KeptBlock = 0;
};

// What a tool's input is too large for, after "standard input is too large" and after "<path> is
// too large".
struct InputBound {
  size_t Largest = 0;
  const char* ForStandardInput = "";  // " for a club"
  const char* ForFile = "";           // " for a club's golfers"
};

// The whole input of a tool, read within its bound (standard input for "-"); the reason, when it
// cannot be read. The routine reads the one its change names; a job of two sheets reads the other.
std::optional<std::string> ReadToolInput(const std::string& path, std::istream& in,
                                         const InputBound& bound, std::string& text);

// The tool's input: a file, or standard input for "-", read whole within its bound and handed to
// Read (the job's reader of its sheet) before GOLF.DAT is looked at.
struct ChangeInput {
  std::string Path;
  std::istream* Standard = nullptr;
  InputBound Bound;
  std::function<void(std::string text)> Read;
};

struct DataChange {
  ChangeInput Input;
  bool DryRun = false;  // the same path up to the plan; nothing locked or written
  PlanChange Plan;
  std::optional<ChangeLog> Log = std::nullopt;
};

enum class ChangeOutcome {
  InputUnreadable,    // the input cannot be read, or is larger than its bound
  Done,               // the new GOLF.DAT is in place
  DryRun,             // planned; nothing written
  DryRunNotWritable,  // planned, but the real run could not write GOLF.DAT, its log or the folder
  Unchanged,          // the plan leaves GOLF.DAT as it is; nothing written
  Refused,            // the job refused; nothing written
  InUse,              // another program holds golf's lock
  TooMany,            // GOLF.DAT holds more records than golf can keep
  Unreadable,         // GOLF.DAT cannot be read or locked
  LogUnreadable,      // the job's log cannot be read
  NotSettled,         // the settling lines could not be written; nothing written
  NotReplaced,        // the replace failed before the rename; GOLF.DAT is as it was
  ReplacedNotSynced,  // the rename was made, the folder sync after it failed
  NotLoggedAfter,     // in place, the AfterRename line could not be written
};

struct ChangeResult {
  ChangeOutcome Outcome = ChangeOutcome::Done;
  DataRead Data;        // GOLF.DAT as the plan found it (as locked, when locked); Records moved out
  ChangePlan Plan;      // the last plan made
  bool Locked = false;  // the lock was asked for; Data is then as read under it
  size_t LookedTailBytes = 0;         // the partial record GOLF.DAT ended in when looked at
  bool Replanned = false;             // GOLF.DAT or its log changed between the look and the lock
  std::optional<Failure> What;        // for the outcomes of a failure
  std::string Problem;                // InputUnreadable and LogUnreadable: what was wrong with it
  std::string NotWritable;            // DryRunNotWritable: what could not be written
  std::optional<std::string> Notice;  // the new file could not keep the old one's owner or group
};

// Runs the change; the lock is let go, and the name of a GOLF.DAT made for it synced, on every
// way out.
ChangeResult ChangeDataFile(const DataChange& change);

// How a tool's run ends for each outcome, in one table: its exit status, and the words that end
// its message for the job (a roster import, a posting, a posting taken back, a corrected sheet
// posted in place of one).
enum class ChangeWords { Import, Posting, TakeBack, Replacement };
// What a job of POSTED.LOG that changed nothing did not do: "nothing was posted".
std::string NothingDone(ChangeWords words);
int ExitStatusOf(ChangeOutcome outcome);
// "golf-import: <what GOLF.DAT's problem was> ..." for InUse, TooMany and Unreadable.
std::string DataRefusal(const DataRead& data, ChangeWords words);
// "golf-import: <why the input could not be read>...", without a line end, for InputUnreadable.
std::string InputRefusal(const ChangeResult& result, ChangeWords words);
// The failure's line for NotReplaced and ReplacedNotSynced.
std::string ReplaceFailure(const ChangeResult& result, ChangeWords words);
