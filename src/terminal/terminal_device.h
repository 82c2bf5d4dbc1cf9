#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/screen_model.h"

// Why the terminal cannot be worked (no terminal, an unknown TERM, one without cursor
// addressing): thrown by the constructor before anything is shown, for main to report.
struct TerminalRefusal {
  std::string Message;
};

struct TerminalState;

// The real terminal, through ncursesw. Constructing it takes the terminal over (raw keys, no
// echo, the alternate screen); destroying it gives the terminal back as it was. There is one.
// 80 x 24 is enough: row 25 of the model is only ever cleared, so it is shown where there is room.
struct TerminalDevice : Device {
  // A spool file made in the folder takes the access of the file named by spoolAccessModel.
  explicit TerminalDevice(const std::string& spoolAccessModel = "");
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void Present(const ScreenModel& screen) override;
  std::string PollKey() override;
  // Both waits end the program with TerminalGone when the terminal goes away, a terminating
  // signal has come, or Esc is pressed at the too-small notice: only here, never while a record
  // is written.
  void WaitForKeyOrTick() override;
  void WaitForKey() override;
  void Beep() override;
  std::tm LocalTime() override;
  std::chrono::steady_clock::time_point SteadyTime() override;
  void PrinterWrite(std::string_view bytes) override;
  void EndPrintJob() override;

 private:
  std::unique_ptr<TerminalState> State;
};
