#pragma once

#include "console/console.h"
#include "handicap/work_lists.h"
#include "records/golfer_record.h"
#include "records/golfer_store.h"
#include "screen/screen_kit.h"

const std::string EscKey = "\x1b";
const std::string EnterKey = "\r";

// Everything the main menu owns for the whole run; the menu functions work on it in place.
struct SharedState {
  explicit SharedState(Console& console) : Con(console) {}

  Console& Con;
  KitState Kit;
  GolferStore Store;
  WorkLists Lists;
  GolferRecord RecordBuffer;
};
