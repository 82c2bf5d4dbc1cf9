#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/screen_model.h"
#include "terminal/printer_destination.h"

// The real terminal, through ncursesw. Constructing it takes the terminal over (raw keys, no
// echo, the alternate screen); destroying it gives the terminal back as it was. There is one.
struct TerminalDevice : Device {
  TerminalDevice();
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void Present(const ScreenModel& screen) override;
  std::string PollKey() override;
  // Both waits end the program with TerminalGone when the terminal goes away or a terminating
  // signal (SIGTERM, SIGHUP, SIGINT) has come: only here, never while a record is written.
  void WaitForKeyOrTick() override;
  void WaitForKey() override;
  void Beep() override;
  std::tm LocalTime() override;
  void PrinterWrite(std::string_view bytes) override;
  void EndPrintJob() override;

  ScreenModel Shown;        // the model last presented
  bool ShownValid = false;  // false: the terminal must be drawn afresh
  bool BeepPending = false;
  std::time_t ClockShown = 0;  // the second last read, which a tick wait waits to change
  PrinterDestination Printer;
};

// Gives the terminal back (cursor shown, colours reset, normal screen). Safe to call again.
void RestoreTerminal();
