/*
 * Plays keyboard, clock and screen for a test. Queue adds to Keys and PollKey takes from the
 * front; a wait that still finds Keys empty after AtKeyWait has run throws ScriptExhausted.
 */
#include "support/scripted_device.h"

#include <gtest/gtest.h>

ScriptedDevice::ScriptedDevice() {
  // A tm counts years from 1900 and months from 0, so 11 is December.
  Clock.tm_year = 2026 - 1900;
  Clock.tm_mon = 11;
  Clock.tm_mday = 23;
  Clock.tm_hour = 14;
  Clock.tm_min = 5;
  Clock.tm_sec = 9;
}

void ScriptedDevice::Present(const ScreenModel& screen) {
  // A terminal of 24 rows hides row 25, so no screen may ever put anything there.
  for (int column = 1; column <= ScreenColumns; ++column) {
    const uint8_t glyph = screen.At(ScreenRows, column).Char;
    if (glyph != ' ' && glyph != 0) {
      ADD_FAILURE() << "row 25 holds '" << char(glyph) << "' at column " << column;
      break;
    }
  }
  Shown.push_back(screen);
}

std::string ScriptedDevice::PollKey() {
  if (Keys.empty()) return "";
  // An empty key is taken off the script too, but the caller cannot tell it from no key.
  std::string key = Keys.front();
  Keys.pop_front();
  return key;
}

void ScriptedDevice::WaitForKeyOrTick() {
  if (AtKeyWait) AtKeyWait();
  if (Keys.empty()) throw ScriptExhausted{};
}

void ScriptedDevice::WaitForKey() {
  if (AtKeyWait) AtKeyWait();
  if (Keys.empty()) throw ScriptExhausted{};
}

void Queue(ScriptedDevice& device, const KeyScript& script) {
  device.Keys.insert(device.Keys.end(), script.Keys.begin(), script.Keys.end());
}
