#include "records/data_change.h"

#include <climits>
#include <utility>

#include "command_line/command_line.h"
#include "files/whole_file.h"
#include "files/write_access.h"
#include "records/posting_log.h"
#include "records/program_files.h"

namespace {

struct LogText {
  std::string Bytes;
  std::string Problem;  // empty: read (or missing)
};

constexpr ReadRules LogRules(const ChangeLog& log) {
  return {log.Largest, true, false};
}

LogText Unreadable(const ChangeLog& log, const WholeFile& file) {
  return {"", file.Problem == ReadProblem::TooLarge ? std::string(log.Name) + " " + log.TooLarge
                                                    : ReadProblemText(log.Name, file)};
}

LogText ReadLog(const std::optional<ChangeLog>& log) {
  if (!log) return {};
  WholeFile file = ReadWholeFile(log->Name, LogRules(*log));
  if (file.Problem == ReadProblem::None || file.Problem == ReadProblem::Missing) {
    return {std::move(file.Bytes), ""};
  }
  return Unreadable(*log, file);
}

// The log under the lock, when it is not what was looked at: read a piece at a time and compared
// as it comes, so that a log of years of postings, unchanged, is not copied whole a second time.
std::optional<LogText> ChangedLog(const std::optional<ChangeLog>& log, const LogText& looked) {
  if (!log) return std::nullopt;
  const std::string_view before = looked.Bytes;
  size_t at = 0;
  bool alike = true;
  const WholeFile file = ReadFileInPieces(log->Name, LogRules(*log), [&](std::string_view piece) {
    alike = piece == before.substr(at, piece.size());
    at += piece.size();
    return alike;
  });
  if (file.Problem == ReadProblem::Missing) {
    if (before.empty()) return std::nullopt;
    return LogText{};
  }
  if (file.Problem != ReadProblem::None) return Unreadable(*log, file);
  if (alike && at == before.size()) return std::nullopt;
  return ReadLog(log);
}

ChangeOutcome DataOutcome(const DataRead& data) {
  switch (data.Problem) {
    case DataProblem::None:
      return ChangeOutcome::Done;
    case DataProblem::InUseByGolfOrImport:
    case DataProblem::InUseByOther:
      return ChangeOutcome::InUse;
    case DataProblem::TooMany:
      return ChangeOutcome::TooMany;
    case DataProblem::Unreadable:
      break;
  }
  return ChangeOutcome::Unreadable;
}

void OpenLog(FileTable& files, const ChangeLog& log) {
  OpenAppendFile(files, log.Name, log.FileNumber);
  RefuseSeveralLinks(files, log.FileNumber, "golf-import",
                     std::string("in golf-import ") + log.Name);
  // Half a line, or the zero bytes of one whose data never reached the disk, left by a run cut
  // short: every line this log holds was synced whole before the step after it, so such a tail
  // never said anything a later run relies on (the step it was for is settled from GOLF.DAT).
  CutPartialLine(files, log.FileNumber, log.IsLine);
}

void AppendLog(FileTable& files, const ChangeLog& log, const std::string& line, bool sync = true) {
  if (files.Open.count(log.FileNumber) == 0) OpenLog(files, log);
  SetSyncEachWrite(files, log.FileNumber, sync);
  WriteFields(files, log.FileNumber, {line});
}

// The plan's kept records, written after what the file holds (past the bytes of a block a
// crash cut short, which nothing names), not yet synced. Where they begin.
uint64_t AppendKept(FileTable& files, const ChangeLog& log, const std::string& kept) {
  OpenRecordFile(files, log.KeptName, log.KeptFileNumber, log.KeptBlock);
  RefuseSeveralLinks(files, log.KeptFileNumber, "golf-import",
                     std::string("in golf-import ") + log.KeptName);
  SetSyncEachWrite(files, log.KeptFileNumber, false);
  const auto block = uint64_t(log.KeptBlock);
  const uint64_t blocks = (uint64_t(FileLength(files, log.KeptFileNumber)) + block - 1) / block;
  if (blocks + kept.size() / block >= uint64_t(INT32_MAX) / block) {
    Fail(std::string(log.KeptName) + " is too large",
         std::string("in golf-import ") + log.KeptName);
  }
  PutRecords(files, log.KeptFileNumber, int32_t(blocks + 1), int32_t(kept.size() / block),
             reinterpret_cast<const uint8_t*>(kept.data()));
  return blocks * block;
}

bool KeepsRecords(const ChangeLog& log, const ChangePlan& plan) {
  return log.KeptName != nullptr && !plan.Kept.empty();
}

// The job's line before the rename, and the records it names, written and on their way to the
// disk before the new GOLF.DAT is written and synced, so that the disk takes the three at once;
// synced after it. The rename follows both syncs: until then the line says nothing.
void WriteBeforeRename(FileTable& files, const ChangeLog& log, const ChangePlan& plan,
                       bool& written) {
  const bool kept = KeepsRecords(log, plan);
  const uint64_t at = kept ? AppendKept(files, log, plan.Kept) : 0;
  if (kept) StartWriting(files, log.KeptFileNumber);
  AppendLog(files, log, plan.BeforeRename(at), false);
  written = true;
  StartWriting(files, log.FileNumber);
}

void SyncBeforeRename(FileTable& files, const ChangeLog& log, const ChangePlan& plan) {
  if (KeepsRecords(log, plan)) SyncFile(files, log.KeptFileNumber);
  SyncFile(files, log.FileNumber);
}

// For the dry run: what the real run would write and could not (a read-only GOLF.DAT, log or
// folder); nothing when it writes nothing.
std::optional<std::string> WriteRefused(const DataChange& change, const ChangePlan& plan,
                                        const DataRead& data) {
  if (plan.Settling.empty() && plan.Records == data.Records) return std::nullopt;
  if (auto refused = FileWriteRefused(DataFileName)) return refused;
  if (change.Log) {
    if (auto refused = FileWriteRefused(change.Log->Name)) return refused;
    if (KeepsRecords(*change.Log, plan)) {
      if (auto refused = FileWriteRefused(change.Log->KeptName)) return refused;
    }
  }
  return FolderWriteRefused();
}

// Everything under the lock: settled, read again, planned again when changed, replaced.
void ChangeUnderLock(const DataChange& change, const LogText& looked, LockedData& locked,
                     ChangeResult& result) {
  DataRead lookedData = std::move(result.Data);
  result.LookedTailBytes = lookedData.TailBytes;
  result.Locked = true;
  result.Data = LockDataFile(locked, lookedData);
  if (result.Data.Problem != DataProblem::None) {
    result.Outcome = DataOutcome(result.Data);
    return;
  }
  const std::optional<LogText> changed = ChangedLog(change.Log, looked);
  if (changed && !changed->Problem.empty()) {
    result.Outcome = ChangeOutcome::LogUnreadable;
    result.Problem = changed->Problem;
    return;
  }
  if ((!result.Data.AsLooked && result.Data.Records != lookedData.Records) || changed) {
    result.Plan = change.Plan(result.Data.Records, changed ? changed->Bytes : looked.Bytes);
    result.Replanned = true;
  }
  const ChangePlan& plan = result.Plan;
  if (change.Log && !plan.Settling.empty()) {
    // What a run cut short by a crash left is settled before anything else changes GOLF.DAT.
    try {
      for (const std::string& line : plan.Settling) AppendLog(locked.Files, *change.Log, line);
    } catch (const Failure& failure) {
      result.Outcome = ChangeOutcome::NotSettled;
      result.What = failure;
      return;
    }
  }
  if (plan.Refused) {
    result.Outcome = ChangeOutcome::Refused;
    return;
  }
  // Planned again on what another run left, which may be what this one was to make.
  if (result.Replanned && plan.Records == result.Data.Records) {
    result.Outcome = ChangeOutcome::Unchanged;
    return;
  }
  bool beforeWritten = false;
  ReplaceResult replaced;
  try {
    const bool lineFirst = change.Log && plan.BeforeRename;
    if (lineFirst) WriteBeforeRename(locked.Files, *change.Log, plan, beforeWritten);
    replaced = ReplaceWithImported(locked, plan.Records, [&] {
      if (lineFirst) SyncBeforeRename(locked.Files, *change.Log, plan);
    });
  } catch (const Failure& failure) {
    replaced = {ReplaceOutcome::NotReplaced, failure};
  }
  result.Notice = replaced.Notice;
  if (replaced.What) {
    result.What = replaced.What;
    if (replaced.Outcome == ReplaceOutcome::NotReplaced) {
      result.Outcome = ChangeOutcome::NotReplaced;
      if (beforeWritten && plan.IfNotReplaced) {
        IgnoringFailure([&] { AppendLog(locked.Files, *change.Log, *plan.IfNotReplaced); });
      }
    } else {
      result.Outcome = ChangeOutcome::ReplacedNotSynced;
    }
    return;
  }
  if (change.Log && plan.AfterRename) {
    try {
      // Not synced: while GOLF.DAT is the file the change made, its BeforeRename line says as
      // much to the next run.
      AppendLog(locked.Files, *change.Log, *plan.AfterRename, false);
    } catch (const Failure& failure) {
      result.Outcome = ChangeOutcome::NotLoggedAfter;
      result.What = failure;
      return;
    }
  }
  result.Outcome = ChangeOutcome::Done;
}

// A GOLF.DAT the lock made whose name did not reach the disk: a power cut could take it, and the
// records golf puts in it next, away. Said as a failure after the replace is said; a run that
// has failed already says its first failure.
void NameNotSynced(ChangeResult& result, int error) {
  if (result.Outcome != ChangeOutcome::Done && result.Outcome != ChangeOutcome::Refused) return;
  result.What = Failure{FileErrorMessage(error),
                        "while writing the name of " + std::string(DataFileName) + " to the disk"};
  result.Outcome = result.Outcome == ChangeOutcome::Done ? ChangeOutcome::ReplacedNotSynced
                                                         : ChangeOutcome::NotReplaced;
}

}  // namespace

ChangeResult ChangeDataFile(const DataChange& change) {
  ChangeResult result;
  {
    std::string text;
    const ChangeInput& input = change.Input;
    if (auto problem = ReadToolInput(input.Path, *input.Standard, input.Bound, text)) {
      result.Outcome = ChangeOutcome::InputUnreadable;
      result.Problem = *problem;
      return result;
    }
    input.Read(std::move(text));
  }
  result.Data = LookAtDataFile();
  if (result.Data.Problem != DataProblem::None) {
    result.Outcome = DataOutcome(result.Data);
    return result;
  }
  const LogText looked = ReadLog(change.Log);
  if (!looked.Problem.empty()) {
    result.Outcome = ChangeOutcome::LogUnreadable;
    result.Problem = looked.Problem;
    return result;
  }
  result.Plan = change.Plan(result.Data.Records, looked.Bytes);
  const ChangePlan& plan = result.Plan;
  if (change.DryRun) {
    // A dry run the lock would refuse says what the real run says, and no plan of a run that
    // cannot happen now.
    if (plan.Refused) {
      result.Outcome = ChangeOutcome::Refused;
    } else if (std::optional<DataRead> held = LockHeldElsewhere()) {
      result.Data = std::move(*held);
      result.Outcome = ChangeOutcome::InUse;
    } else if (std::optional<std::string> refused = WriteRefused(change, plan, result.Data)) {
      result.Outcome = ChangeOutcome::DryRunNotWritable;
      result.NotWritable = *refused;
    } else {
      result.Outcome = ChangeOutcome::DryRun;
    }
    return result;
  }
  if (plan.Settling.empty() && (plan.Refused || plan.Records == result.Data.Records)) {
    result.Outcome = plan.Refused ? ChangeOutcome::Refused : ChangeOutcome::Unchanged;
    // Nothing to write is no leave to run beside golf: it is refused as a change would be.
    if (!plan.Refused) {
      if (std::optional<DataRead> held = LockHeldElsewhere()) {
        result.Data = std::move(*held);
        result.Outcome = ChangeOutcome::InUse;
      }
    }
    return result;
  }
  LockedData locked;
  // Out of memory on the way too: the lock is let go, and the name of a GOLF.DAT made for it
  // synced, on every way out.
  struct Release {
    LockedData& Data;
    ~Release() { ReleaseDataFile(Data); }
  } release{locked};
  ChangeUnderLock(change, looked, locked, result);
  if (const int error = ReleaseDataFile(locked)) NameNotSynced(result, error);
  return result;
}

namespace {

struct OutcomeRow {
  ChangeOutcome Outcome;
  int Status;
};

constexpr OutcomeRow Outcomes[] = {
    {ChangeOutcome::InputUnreadable, ExitFileProblem},
    {ChangeOutcome::Done, ExitDone},
    {ChangeOutcome::DryRun, ExitDone},
    {ChangeOutcome::DryRunNotWritable, ExitFileProblem},
    {ChangeOutcome::Unchanged, ExitDone},
    {ChangeOutcome::Refused, ExitRefused},
    {ChangeOutcome::InUse, ExitRefused},
    {ChangeOutcome::TooMany, ExitRefused},
    {ChangeOutcome::Unreadable, ExitFileProblem},
    {ChangeOutcome::LogUnreadable, ExitFileProblem},
    {ChangeOutcome::NotSettled, ExitFileProblem},
    {ChangeOutcome::NotReplaced, ExitFileProblem},
    {ChangeOutcome::ReplacedNotSynced, ExitFileProblem},
    {ChangeOutcome::NotLoggedAfter, ExitFileProblem},
};

}  // namespace

int ExitStatusOf(ChangeOutcome outcome) {
  for (const OutcomeRow& row : Outcomes) {
    if (row.Outcome == outcome) return row.Status;
  }
  return ExitFileProblem;
}

// The whole input of a tool, read within its bound (standard input for "-"); the reason, when it
// cannot be read.
std::optional<std::string> ReadToolInput(const std::string& path, std::istream& in,
                                         const InputBound& bound, std::string& text) {
  const bool standardInput = path == "-";
  WholeFile input = standardInput ? ReadWholeStream(in, bound.Largest)
                                  : ReadWholeFile(path, {bound.Largest, false, true});
  text = std::move(input.Bytes);
  if (input.Problem == ReadProblem::None) return std::nullopt;
  const std::string name = standardInput ? "standard input" : path;
  if (input.Problem == ReadProblem::TooLarge) {
    return name + " is too large" + (standardInput ? bound.ForStandardInput : bound.ForFile);
  }
  return ReadProblemText(name, input);
}

std::string NothingDone(ChangeWords words) {
  switch (words) {
    case ChangeWords::TakeBack:
      return "nothing was taken back";
    case ChangeWords::Replacement:
      return "nothing was posted or taken back";
    default:
      return "nothing was posted";
  }
}

std::string DataRefusal(const DataRead& data, ChangeWords words) {
  const bool inUse = DataOutcome(data) == ChangeOutcome::InUse;
  // A reader's lock is not golf's: the user waits for whatever holds it.
  const std::string holder = data.Problem == DataProblem::InUseByOther ? "that program"
                             : data.Holder.empty()                     ? "it"
                                                                       : data.Holder;
  std::string text = "golf-import: " + data.Message;
  if (words == ChangeWords::Import) {
    if (inUse)
      text += " Nothing was imported; run golf-import again once " + holder + " has ended.";
  } else {
    text += data.Message.ends_with(".") ? "" : ".";
    std::string nothing = NothingDone(words);
    nothing[0] = 'N';
    text += " " + nothing;
    if (inUse) text += "; run golf-import again once " + holder + " has ended";
    text += ".";
  }
  return text + "\n";
}

std::string InputRefusal(const ChangeResult& result, ChangeWords words) {
  return "golf-import: " + result.Problem +
         (words == ChangeWords::Import ? "" : "; " + NothingDone(words));
}

std::string ReplaceFailure(const ChangeResult& result, ChangeWords words) {
  const bool posting = words != ChangeWords::Import;
  std::string text = "golf-import: " + result.What->Message + " " + result.What->Place;
  if (result.Outcome == ChangeOutcome::NotReplaced) {
    text += posting ? "; GOLF.DAT has not been changed, " + NothingDone(words)
                    : "; GOLF.DAT has not been changed";
  } else {
    text += posting ? "; the new GOLF.DAT is in place, and the next run of golf-import --scores "
                      "settles its entry in " +
                          std::string(PostingLogName)
                    : "; the new GOLF.DAT is in place";
  }
  return text + "\n";
}
