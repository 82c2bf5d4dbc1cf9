#pragma once

// The least a durable purge must do, for the benchmarks that set the purge beside it: the kept
// records written and synced once, the purged lines appended and synced once, one rename, the
// folder synced.

#include <string>

struct FloorWork {
  std::string Kept;   // the kept records' bytes
  std::string Lines;  // about as many bytes as the purged golfers' lines
};

// What the floor writes for a data file of these bytes.
FloorWork FloorWorkOf(const std::string& golfDat);
// Does it once in the folder, whose GOLF.DAT it replaces; DELETED.DTA is made there new.
void DoDurableFloor(const std::string& folder, const FloorWork& work);
