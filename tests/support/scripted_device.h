#pragma once

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "console/device.h"

// A wait for a key with nothing left in the script: the scenario is over.
struct ScriptExhausted {};

// Keys from a script, a fixed clock, the printer captured in memory. An empty key in the script
// makes the program wait once, so that the screen of that moment is kept in Shown.
struct ScriptedDevice : Device {
  std::deque<std::string> Keys;
  std::tm Clock{};  // 12-23-2026 14:05:09 unless a test sets another
  std::string Printed;
  int PrintJobs = 0;
  int Beeps = 0;
  std::vector<ScreenModel> Shown;  // the screen each time the program waited for a key

  ScriptedDevice();

  void Present(const ScreenModel& screen) override;
  std::string PollKey() override;
  void WaitForKeyOrTick() override;
  void WaitForKey() override;
  void Beep() override { ++Beeps; }
  std::tm LocalTime() override { return Clock; }
  void PrinterWrite(std::string_view bytes) override { Printed += bytes; }
  void EndPrintJob() override { ++PrintJobs; }
};

// Key texts for scripts.
namespace keys {
inline const std::string Enter = "\r";
inline const std::string Esc = "\x1b";
inline const std::string Backspace = "\b";
inline std::string Extended(int scanCode) {
  return std::string(1, '\0') + char(scanCode);
}
inline const std::string PgUp = Extended(73);
inline const std::string PgDn = Extended(81);
inline const std::string Up = Extended(72);
inline const std::string Down = Extended(80);
inline const std::string Left = Extended(75);
inline const std::string Right = Extended(77);
inline const std::string Home = Extended(71);
inline const std::string End = Extended(79);
inline const std::string Ins = Extended(82);
inline const std::string Del = Extended(83);
inline const std::string F1 = Extended(59);
}  // namespace keys

// Adds each character of text as one key.
void Type(ScriptedDevice& device, const std::string& text);
// Adds the text's characters and then Enter.
void TypeLine(ScriptedDevice& device, const std::string& text);
void Press(ScriptedDevice& device, const std::string& key);
