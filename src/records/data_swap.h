#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/replace_data_file.h"
#include "records/run_lock.h"

// GOLF.DAT in the current folder as an import reads and replaces it.

// InUseByGolfOrImport and InUseByOther: the lock is held by another copy of golf, or by another
// program.
enum class DataProblem { None, Unreadable, InUseByGolfOrImport, InUseByOther, TooMany };

struct DataRead {
  std::vector<GolferRecord> Records;
  std::string Bytes;      // looked at: the file's bytes, to tell whether the locked read differs
  bool AsLooked = false;  // read under the lock: the bytes looked at, and the look's Records
  size_t TailBytes = 0;   // bytes of a partial record after the last whole one
  bool Missing = false;   // looked at: there is no GOLF.DAT (it holds no golfer)
  DataProblem Problem = DataProblem::None;
  std::string Message;
  std::string Holder;  // InUseByGolfOrImport: "golf" or "golf-import" where it could be seen
  // What the recovery of a journal golf left has to say (one kept aside as not GOLF.DAT's).
  std::optional<std::string> JournalNotice;
};

// What a tool says of the partial record GOLF.DAT ends in (after "GOLF.DAT: note: ").
std::string PartialRecordNote(size_t tailBytes);

// Looks at GOLF.DAT without locking or changing it; a missing file holds no golfer.
DataRead LookAtDataFile();

// For a dry run, which is refused as the real run would be while someone holds golf's lock: that
// refusal, found by looking at the lock without taking it; nothing while the lock is free.
std::optional<DataRead> LockHeldElsewhere();

// GOLF.DAT held under golf's write lock while an import replaces it.
struct LockedData {
  RunLock Lock;
  FileTable Files;
};

// Takes golf's write lock, puts back a record rewrite that a crash cut off (as golf's start-up
// does) and reads GOLF.DAT again under the lock. Bytes that are still those looked at are not
// decoded again: the look's records are moved into the read (AsLooked).
DataRead LockDataFile(LockedData& data, DataRead& looked);

// Writes the records as GOLFIMP.DAT and renames it over GOLF.DAT (records/replace_data_file.h); a
// crash leaves the old file or the new one, whole. A GOLFIMP.DAT left by a failure before the
// rename is removed, here or by the next import. beforeRename runs once the new file is on the
// disk, before it takes the name (the posting's log entry).
ReplaceResult ReplaceWithImported(LockedData& data, const std::vector<GolferRecord>& records,
                                  std::function<void()> beforeRename = {});

// Closes the files and lets the lock go, a GOLF.DAT made for it on the disk first; again is
// harmless. The errno of that folder sync when it failed, or 0.
int ReleaseDataFile(LockedData& data);
