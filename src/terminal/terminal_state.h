#pragma once

// What the terminal device knows about its terminal, shared by the files that work it: the
// signals, the drawing and the keyboard. Private to src/terminal.

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_model.h"
#include "printer/printer_destination.h"
#include "terminal/terminal_glyphs.h"

namespace terminal {

// Row 25 of the model is only ever cleared, so a terminal of 24 rows shows all there is.
constexpr int MinimumRows = ScreenRows - 1;
constexpr int MinimumColumns = ScreenColumns;

struct Glyph {
  bool Ready = false;    // worked out, the first time the byte is drawn
  bool Unicode = false;  // the terminal's locale can show the glyph itself
  wchar_t Character = L' ';
  GlyphFallback Fallback;
};

// What the keyboard delivered, decoded in the terminal's locale.
struct Input {
  enum class Kind { None, Character, KeyCode, Refused };
  Kind What = Kind::None;
  int Value = 0;  // the character, or the curses key code
};

}  // namespace terminal

// Everything the device knows about its terminal.
struct TerminalState {
  SCREEN* Screen = nullptr;
  bool Active = false;
  std::vector<int> CaughtSignals;  // the terminating signals this device handles
  std::array<terminal::Glyph, 256> Glyphs{};
  bool Colours = false;
  bool SixteenColours = false;
  bool DefaultPairIsPc = false;    // pair 0 is light grey on black
  std::array<short, 256> Pairs{};  // by foreground * 16 + background; 0: not yet made
  int NextPair = 1;
  const char* CursorStyle = nullptr;  // terminfo Ss, when the terminal can set the shape
  const char* CursorReset = nullptr;  // terminfo Se: the terminal's own shape again
  int CursorMode = -1;                // the curs_set value in force
  int CursorShape = -1;               // the Ss value in force; -1: never set
  bool NoticeShown = false;
  std::vector<std::pair<int, std::string>> NamedKeys;  // Ctrl+Left and the like
  bool HaveLookahead = false;  // an input read while checking for keys, not yet taken
  terminal::Input Lookahead;
  std::string PendingBytes;  // the start of a character whose other bytes are still to come
  ScreenModel Shown;         // the model last presented
  bool ShownValid = false;   // false: the terminal must be drawn afresh
  bool StdscrBlank = true;   // nothing has been put in stdscr yet
  bool BeepPending = false;
  std::time_t ClockShown = 0;  // the second last read, which a tick wait waits to change
  PrinterDestination Printer;
};
