#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/device.h"
#include "console/screen_model.h"
#include "files/files.h"

// The two output channels.
enum class Channel { Screen, Printer };

// What follows an item printed on a channel.
enum class Ending { Stay, NextZone, NewLine };

// Where the latest line entry began, the scroll count then, and the most characters it ever
// showed: the cells it covered, so that a refused entry can be wiped from the screen.
struct EntryTrace {
  int Row = 1;
  int Column = 1;
  bool BeyondEnd = false;  // began after column 80: its first character went to the next row
  int ScrollCount = 0;
  size_t Widest = 0;
};

// The console services: the screen model, the printer's line, and the device that shows them.
struct Console {
  explicit Console(Device& device) : Dev(&device) {}

  Device* Dev;
  ScreenModel Model;
  int PrinterColumn = 1;
  std::string PrinterPending;  // the printer's current line, sent when it is ended
  int ScrollCount = 0;  // how often rows 1 to 24 have scrolled, so an entry can follow its text
  // The failure report's line, for main to repeat on standard error once the terminal is back.
  std::string ReportedFailure;
  EntryTrace LastEntry;
};

// Screen
void ClearScreen(Console& con);
void MoveCursor(Console& con, int row, int column);
void SetCursorVisible(Console& con, bool visible);
void SetCursorShape(Console& con, int firstLine, int lastLine);
void SetColors(Console& con, int foreground, int background, int border);
void Beep(Console& con);

// Output on a channel
void PrintText(Console& con, Channel channel, std::string_view text, Ending ending);
void PrintNumber(Console& con, Channel channel, int16_t number, Ending ending);
void TabTo(Console& con, Channel channel, int column);
// Marks the end of one print action (one record, one list) for the printer destination.
void EndPrintJob(Console& con);

// Keyboard and clock
std::string PollKey(Console& con);
void WaitForKeyOrTick(Console& con);  // shows the screen, sleeps until a key or the next second
void WaitForKey(Console& con);        // shows the screen, sleeps until a key
void ShowScreen(Console& con);        // shows the screen now, for progress during long work
std::string DateText(Console& con);   // mm-dd-yyyy
std::string TimeText(Console& con);   // hh:mm:ss
std::chrono::steady_clock::time_point SteadyTime(Console& con);

// Entries: each gives nothing when the operator ended it with Esc.
std::optional<std::string> InputLine(Console& con, std::string_view prompt);
std::optional<int16_t> InputNumber(Console& con, std::string_view prompt, bool questionMark);
std::optional<std::string> InputText(Console& con, std::string_view prompt, bool questionMark);

// Ending the program
[[noreturn]] void EndProgram(Console& con, FileTable& files);
// Shows the report of a failure, waits for a key, closes every file; returns the exit status.
// Files are closed before the key wait, so nothing is lost if the terminal goes away meanwhile.
int FailureReport(Console& con, FileTable& files, const Failure& failure);
// The end after Ctrl+C in a line entry: "*Break*", a key, the exit status.
int BreakReport(Console& con, FileTable& files);
