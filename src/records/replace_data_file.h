#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/files.h"
#include "records/run_lock.h"

// GOLF.DAT replaced by a new file in one rename, so that a crash or a power cut leaves the old
// file or the new one, whole: the one place where the purge and the import make that swap.

struct DataReplacement {
  // Written under this name as NewDataFileNumber, then renamed to GOLF.DAT.
  std::string NewName;
  // The whole new file, its records one after another.
  std::vector<uint8_t> Bytes;
  // Named in a failure's place with the new file's name: "in FilterData", "in golf-import".
  std::string Operation;
  // Run once the new file is written and synced, before the lock moves and the rename: what must
  // be on the disk before the new file counts (the purge's lines of DELETED.DTA). May Fail.
  std::function<void()> BeforeRename;
  // When the new file's name reaches the disk. The rename's folder sync is enough for a file that
  // counts only once renamed (the import); the purge's journal names GOLFFILT.DAT, which must be
  // there after a power cut before the journal is written, so it is made AtOnce.
  NameSync NewNameSync = NameSync::AtOnce;
};

enum class ReplaceOutcome {
  Replaced,           // the new file is GOLF.DAT, and its name is on the disk
  NotReplaced,        // GOLF.DAT is as it was; a new file may be left, for the caller to remove
  ReplacedNotSynced,  // the rename was made but the folder sync after it failed
};

struct ReplaceResult {
  ReplaceOutcome Outcome = ReplaceOutcome::Replaced;
  std::optional<Failure> What;  // what failed, unless Replaced
  // For standard error: the new file could not keep the old one's owner (or group).
  std::optional<std::string> Notice = std::nullopt;
};

// With the data file open as DataFileNumber under lock: removes a file left under the new name,
// makes the new file its maker's alone and gives it the old file's mode, access list, group and,
// where the system allows, owner (never more users than the old one for a moment), writes it in
// one write and syncs it, runs BeforeRename, moves the lock to the new file, closes both files
// one by one (a late device error is reported), renames the new file over GOLF.DAT and syncs the
// folder, then releases the old file's lock. The rename is made only while the name GOLF.DAT
// still leads to the file read and locked; one renamed over it meanwhile (a backup restored, a
// sync client's copy) is refused with DataFileReplaced and left as it is. After a failure before
// the rename the new file is closed and the old lock kept; the caller removes what it wrote, in
// the order its own recovery needs.
ReplaceResult ReplaceDataFile(FileTable& files, RunLock& lock, const DataReplacement& replacement);
