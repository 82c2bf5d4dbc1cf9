#pragma once

#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

#include "console/screen_model.h"

// The seam between the console and the outside world: the real terminal, or the scripted
// devices of the tests. Everything above it works on the screen model only.
struct Device {
  virtual ~Device() = default;

  // Makes the terminal show the model (only what changed since the last call goes out).
  virtual void Present(const ScreenModel& screen) = 0;

  // Never waits: "" when no key is waiting, one character for a key that has one, or a zero
  // character followed by the PC scan code.
  virtual std::string PollKey() = 0;

  // Sleeps until a key may be waiting or the clock's second changes.
  virtual void WaitForKeyOrTick() = 0;

  // Sleeps until a key may be waiting.
  virtual void WaitForKey() = 0;

  virtual void Beep() = 0;

  virtual std::tm LocalTime() = 0;

  // A clock that only goes forward, for pacing how often long work shows its progress.
  virtual std::chrono::steady_clock::time_point SteadyTime() = 0;

  // Printed output. Each call carries whole lines (or the rest of a job); EndPrintJob marks the
  // end of one print action so that a spooled job can go to the printer at once.
  virtual void PrinterWrite(std::string_view bytes) = 0;
  virtual void EndPrintJob() = 0;
};
