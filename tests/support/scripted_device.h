#pragma once

#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/keys.h"
#include "support/key_script.h"

// A wait for a key with nothing left in the script: the scenario is over.
struct ScriptExhausted {};

// Keys from a script, a fixed clock, the printer captured in memory. An empty key in the script
// makes the program wait once, so that the screen of that moment is kept in Shown.
struct ScriptedDevice : Device {
  std::deque<std::string> Keys;
  std::tm Clock{};  // 12-23-2026 14:05:09 unless a test sets another
  // Stands still unless a test moves it, or gives it a step to go forward at each reading: work
  // paced by it shows the same screens every run.
  std::chrono::steady_clock::time_point Steady{};
  std::chrono::steady_clock::duration SteadyStep{};
  std::string Printed;
  int PrintJobs = 0;
  int Beeps = 0;
  std::vector<ScreenModel> Shown;  // the screen each time the program waited for a key
  // Called at each wait for a key, before the script is looked at: a test can look at the
  // program while it waits, or give the key it waits for.
  std::function<void()> AtKeyWait;

  ScriptedDevice();

  void Present(const ScreenModel& screen) override;
  std::string PollKey() override;
  void WaitForKeyOrTick() override;
  void WaitForKey() override;
  void Beep() override { ++Beeps; }
  std::tm LocalTime() override { return Clock; }
  std::chrono::steady_clock::time_point SteadyTime() override { return Steady += SteadyStep; }
  void PrinterWrite(std::string_view bytes) override { Printed += bytes; }
  void EndPrintJob() override { ++PrintJobs; }
};

// The script's keys after those already waiting.
void Queue(ScriptedDevice& device, const KeyScript& script);
