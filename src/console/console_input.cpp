/*
 * Keyboard, clock and entry services on top of the device. Key and clock calls pass straight to
 * it; the waits present the screen model first, because writes to the model do not reach the
 * terminal by themselves. Typed entries go from InputLine, which prompts and edits one line, to
 * TakeNumber or TakeText, and a refused entry is asked for again until it is valid or ended with
 * Esc.
 */
#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/screen_ops.h"
#include "text/number_format.h"
#include "text/text_rules.h"

std::string PollKey(Console& con) {
  return con.Dev->PollKey();
}

void WaitForKeyOrTick(Console& con) {
  con.Dev->Present(con.Model);
  con.Dev->WaitForKeyOrTick();
}

void WaitForKey(Console& con) {
  con.Dev->Present(con.Model);
  con.Dev->WaitForKey();
}

void ShowScreen(Console& con) {
  con.Dev->Present(con.Model);
}

std::chrono::steady_clock::time_point SteadyTime(Console& con) {
  return con.Dev->SteadyTime();
}

std::string DateText(Console& con) {
  std::tm t = con.Dev->LocalTime();
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return text;
}

std::string TimeText(Console& con) {
  std::tm t = con.Dev->LocalTime();
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// The line is ended after Esc as well as after Enter, so what is printed next starts on a new row.
// Ctrl+C leaves EditLine as an exception and skips that step.
std::optional<std::string> InputLine(Console& con, std::string_view prompt) {
  PrintText(con, Channel::Screen, prompt, Ending::Stay);
  std::optional<std::string> entry = EditLine(con);
  ScreenEndLine(con);
  return entry;
}

namespace {

enum class ItemCheck { Good, Bad, Overflow };

// After a bad entry: the row below is skipped, the complaint printed, the prompt asked again.
void RedoFromStart(Console& con, bool overflow) {
  ScreenEndLine(con);
  if (overflow) PrintText(con, Channel::Screen, "Overflow", Ending::NewLine);
  PrintText(con, Channel::Screen, "Redo from start", Ending::NewLine);
}

bool OnlyBlanks(std::string_view rest) {
  return rest.find_first_not_of(' ') == rest.npos;
}

// A blank entry counts as 0. Blanks may surround the number, but other text left after it makes
// the entry Bad.
ItemCheck TakeNumber(std::string_view entry, int16_t& number) {
  size_t start = entry.find_first_not_of(' ');
  if (start == entry.npos) {
    number = 0;
    return ItemCheck::Good;
  }
  auto prefix = ReadNumberPrefix(entry.substr(start));
  if (!prefix || !OnlyBlanks(entry.substr(start + prefix->Length))) return ItemCheck::Bad;
  double rounded = std::nearbyint(prefix->Value);
  // Tested after rounding: 32767.4 becomes 32767 and passes, 32767.6 becomes 32768 and does not.
  // The negated form refuses NaN too, so the cast below gets a value int16_t can hold.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return ItemCheck::Overflow;
  number = static_cast<int16_t>(rounded);
  return ItemCheck::Good;
}

ItemCheck TakeText(std::string_view entry, std::string& text) {
  size_t start = entry.find_first_not_of(' ');
  if (start == entry.npos) {
    text.clear();
    return ItemCheck::Good;
  }
  std::string_view rest = entry.substr(start);
  if (rest[0] == '"') {
    size_t close = rest.find('"', 1);
    // Quotes keep commas and blanks: in "A, B" the closing quote is at index 5, so 4 characters
    // from index 1 are taken. Without a closing quote the rest of the entry is taken, trailing
    // blanks included.
    text = std::string(rest.substr(1, close == rest.npos ? rest.npos : close - 1));
    if (close == rest.npos) return ItemCheck::Good;
    return OnlyBlanks(rest.substr(close + 1)) ? ItemCheck::Good : ItemCheck::Bad;
  }
  if (rest.find(',') != rest.npos) return ItemCheck::Bad;
  text = TrimTrailingBlanks(std::string(rest));
  return ItemCheck::Good;
}

std::string Prompted(std::string_view prompt, bool questionMark) {
  std::string text(prompt);
  if (questionMark) text += "? ";
  return text;
}

}  // namespace

std::optional<int16_t> InputNumber(Console& con, std::string_view prompt, bool questionMark) {
  for (;;) {
    std::optional<std::string> entry = InputLine(con, Prompted(prompt, questionMark));
    if (!entry) return std::nullopt;
    int16_t number = 0;
    ItemCheck check = TakeNumber(*entry, number);
    if (check == ItemCheck::Good) return number;
    RedoFromStart(con, check == ItemCheck::Overflow);
  }
}

std::optional<std::string> InputText(Console& con, std::string_view prompt, bool questionMark) {
  for (;;) {
    std::optional<std::string> entry = InputLine(con, Prompted(prompt, questionMark));
    if (!entry) return std::nullopt;
    std::string text;
    if (TakeText(*entry, text) == ItemCheck::Good) return text;
    RedoFromStart(con, false);
  }
}
