#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/keys.h"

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
  void PrinterWrite(std::string_view bytes) override { Printed += bytes; }
  void EndPrintJob() override { ++PrintJobs; }
};

// Key texts for scripts.
namespace keys {
inline const std::string Enter = EnterKey;
inline const std::string Esc = EscKey;
inline const std::string Backspace = BackspaceKey;
inline std::string Extended(int scanCode) {
  return ExtendedKey(static_cast<uint8_t>(scanCode));
}
inline const std::string PgUp = ExtendedKey(scan::PgUp);
inline const std::string PgDn = ExtendedKey(scan::PgDn);
inline const std::string Up = ExtendedKey(scan::Up);
inline const std::string Down = ExtendedKey(scan::Down);
inline const std::string Left = ExtendedKey(scan::Left);
inline const std::string Right = ExtendedKey(scan::Right);
inline const std::string Home = ExtendedKey(scan::Home);
inline const std::string End = ExtendedKey(scan::End);
inline const std::string Ins = ExtendedKey(scan::Ins);
inline const std::string Del = ExtendedKey(scan::Del);
inline const std::string F1 = ExtendedKey(scan::F1);
}  // namespace keys

// Adds each character of text as one key.
void Type(ScriptedDevice& device, const std::string& text);
// Adds the text's characters and then Enter.
void TypeLine(ScriptedDevice& device, const std::string& text);
void Press(ScriptedDevice& device, const std::string& key);
