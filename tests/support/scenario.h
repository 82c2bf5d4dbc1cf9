#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "records/golfer_record.h"
#include "screens/shared_state.h"
#include "support/record_builders.h"
#include "support/scripted_device.h"
#include "support/temp_folder.h"

// A screen test's world: a fresh current folder with GOLF.DAT open in it, a scripted keyboard,
// the console and the main menu's shared state. The folder is removed afterwards.
struct Scenario {
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // Replaces GOLF.DAT with these records and opens it as start-up does.
  void Seed(const std::vector<GolferRecord>& records);
  std::vector<uint8_t> DataBytes() const;

  // Runs a menu function until it returns (true) or the script runs out at a key wait (false).
  bool Run(void (*screen)(SharedState&));

  TempFolder Temp;  // first in, last out: the folder outlives the open data file
  ScriptedDevice Device;
  Console Con{Device};
  SharedState State{Con};
};
