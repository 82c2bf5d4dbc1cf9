#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/golfer_record.h"
#include "records/key_index.h"
#include "records/run_lock.h"

// How far the purge has come, as it tells the screen that shows it.
struct PurgeProgress {
  enum class Stage {
    Copying,   // the files are open, nothing copied yet
    Checking,  // Position is next
    Checked,   // Position is done: kept, or purged when Purged went up
    Copied,    // every position done: Kept is the new file's count
    Indexing,  // the new file is open and holds Count records; its index is being built
    Indexed,   // the index of the Count records is built (with none, there was nothing to build)
  };
  Stage At = Stage::Copying;
  int16_t Position = 0;
  int16_t Kept = 0;
  int16_t Purged = 0;
  int16_t Count = 0;
};

using PurgeReport = std::function<void(const PurgeProgress&)>;

// The purge, once the operator has chosen it: the golfers marked for deletion are appended to
// DELETED.DTA, the others copied in key order into a new GOLF.DAT, which takes the old one's
// place, and the index is rebuilt from it. Draws nothing: each step is told to report. Gives
// what standard error is to say of it (the new file could not keep the old one's owner).
// The run lock moves to the new file with its name.
std::optional<std::string> PurgeMarkedRecords(FileTable& files, RunLock& lock, GolferStore& store,
                                              GolferRecord& record, const PurgeReport& report);
