#pragma once

// A scripted session over the whole data path, for the crash and fault tests: start-up as the
// program makes it, then steps, each a menu function with the keys the operator gives it. The
// trace of a run tells the state of GOLF.DAT before and after each step.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screens/shared_state.h"

struct SessionStep {
  std::string What;
  std::function<void(SharedState&)> Screen;
  std::vector<std::string> Keys;
};

// The steps of the session and the GOLF.DAT it starts on.
std::vector<SessionStep> StandardSession();
std::vector<uint8_t> SessionSeed();

struct SessionTrace {
  std::vector<long> CallsAfter;                 // file calls: [0] after start-up, [k] after step k
  std::vector<std::vector<uint8_t>> DataAfter;  // GOLF.DAT at the same points
};

// Seeds GOLF.DAT in the current folder (and nothing else there).
void SeedFolder();
// Runs the session in the current folder under the file hooks as they are set; a failure or the
// end of a step's keys is thrown on.
void RunSession(const std::vector<SessionStep>& steps, SessionTrace* trace = nullptr);
// Start-up after the session (as the next run of the program makes it), which must not fail;
// gives GOLF.DAT's whole records afterwards.
std::vector<uint8_t> RestartAndRead();

std::vector<uint8_t> WholeRecords(std::vector<uint8_t> bytes);
// The file names in the current folder.
std::vector<std::string> FolderNames();
