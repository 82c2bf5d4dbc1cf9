#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "handicap/work_lists.h"
#include "records/data_file.h"
#include "records/golfer_record.h"
#include "records/run_lock.h"
#include "screen_kit/screen_kit.h"

// Everything the main menu owns for the whole run; the menu functions work on it in place.
struct SharedState {
  explicit SharedState(Console& console) : Con(console) {}

  Console& Con;
  KitState Kit;
  FileTable Files;
  // The run lock main took; a purge moves it to the new GOLF.DAT.
  RunLock Lock;
  GolferStore Store;
  WorkLists Lists;
  GolferRecord RecordBuffer;
  // What standard error is to say once the terminal is given back (a purge's new GOLF.DAT that
  // could not keep its owner).
  std::vector<std::string> Notices;
};
