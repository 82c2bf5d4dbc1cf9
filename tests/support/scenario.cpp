/*
 * Sets up, refills and closes the world in which a screen test runs. The bare name GOLF.DAT works
 * here because Temp is built before the other members and has already made its folder the current
 * one.
 */
#include "support/scenario.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "records/data_file.h"
#include "screen_kit/screen_kit.h"

namespace fs = std::filesystem;

Scenario::Scenario() {
  ClearScreen(Con);
  DrawTitleFrame(Con);
  OpenDataFile(State.Files, State.Store, "GOLF.DAT");
}

Scenario::~Scenario() {
  CloseAllFiles(State.Files);
}

void Scenario::Seed(const std::vector<GolferRecord>& records) {
  CloseFile(State.Files, DataFileNumber);
  WriteGolfers("GOLF.DAT", records);
  // A fresh store, so that no count or index of the old file is carried over to the new one.
  State.Store = GolferStore{};
  OpenDataFile(State.Files, State.Store, "GOLF.DAT");
  if (State.Store.RecordCount != 0) BuildIndex(State.Files, State.Store, State.RecordBuffer);
}

std::vector<uint8_t> Scenario::DataBytes() const {
  std::ifstream in(Temp.Path / "GOLF.DAT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Scenario::Run(void (*screen)(SharedState&)) {
  try {
    screen(State);
    return true;
  } catch (const ScriptExhausted&) {
    return false;
  }
}
