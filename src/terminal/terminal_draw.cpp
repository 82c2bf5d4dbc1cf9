// Drawing the model on the terminal: the changed cells, the cursor, the too-small notice.

#include "terminal/terminal_draw.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_signals.h"

namespace terminal {

namespace {

// A glyph the locale cannot show, drawn from the line-drawing set or as its ASCII look-alike.
void DrawFallback(int row, int column, const Glyph& glyph, const Rendition& r) {
  wattr_set(stdscr, r.Attributes, r.Pair, nullptr);
  if (glyph.Fallback.AcsLetter != 0) {
    mvaddch(row - 1, column - 1, NCURSES_ACS(glyph.Fallback.AcsLetter));
  } else {
    mvaddch(row - 1, column - 1,
            static_cast<chtype>(static_cast<unsigned char>(glyph.Fallback.Ascii)));
  }
}

// What a cell becomes for curses: made once a frame for each glyph in each colours, since a
// screen repeats a few of them many times.
struct MadeCell {
  uint32_t Colours = 0;  // 1 + foreground * 256 + background of the cell made; 0: none yet
  Rendition Shown;
  bool Erased = false;  // a blank in the default colours, as erase() leaves a cell
  cchar_t Character;    // for a glyph the locale can show
};
using MadeCells = std::array<MadeCell, 256>;

const MadeCell& Made(TerminalState& t, MadeCells& made, const Cell& cell) {
  MadeCell& m = made[cell.Char];
  uint32_t colours = 1 + (uint32_t(cell.Foreground) << 8 | cell.Background);
  if (m.Colours == colours) return m;
  const Glyph& glyph = GlyphFor(t, cell.Char);
  m.Colours = colours;
  m.Shown = RenditionFor(t, cell);
  m.Erased = glyph.Unicode && glyph.Character == L' ' && m.Shown.Attributes == A_NORMAL &&
             m.Shown.Pair == 0;
  if (glyph.Unicode) {
    wchar_t text[2] = {glyph.Character, L'\0'};
    setcchar(&m.Character, text, m.Shown.Attributes, m.Shown.Pair, nullptr);
  }
  return m;
}

// The changed cells of one row into stdscr. Cells the locale can show go in runs, one call each;
// on a fresh frame, blanks in the default colours are left as stdscr holds them (blank, new or
// erased), since the terminal is cleared to just those.
void DrawRow(TerminalState& t, MadeCells& made, const ScreenModel& screen, int row) {
  std::array<cchar_t, ScreenColumns> run;
  int runStart = 0;
  int runLength = 0;
  auto endRun = [&] {
    if (runLength > 0) mvadd_wchnstr(row - 1, runStart - 1, run.data(), runLength);
    runLength = 0;
  };
  for (int column = 1; column <= ScreenColumns; ++column) {
    const Cell& cell = screen.At(row, column);
    if (t.ShownValid && cell == t.Shown.At(row, column)) {
      endRun();
      continue;
    }
    const MadeCell& m = Made(t, made, cell);
    if (!t.ShownValid && m.Erased) {
      endRun();
      continue;
    }
    const Glyph& glyph = GlyphFor(t, cell.Char);
    if (!glyph.Unicode) {
      endRun();
      DrawFallback(row, column, glyph, m.Shown);
      continue;
    }
    if (runLength == 0) runStart = column;
    run[runLength++] = m.Character;
  }
  endRun();
}

}  // namespace

bool TooSmall() {
  return LINES < MinimumRows || COLS < MinimumColumns;
}

namespace {

// A hidden cursor stays wherever the last output left it, so that a clock tick is only the
// digits that changed and one cursor address.
void HideCursor(TerminalState& t) {
  leaveok(stdscr, TRUE);
  if (t.CursorMode != 0) {
    curs_set(0);
    t.CursorMode = 0;
  }
}

// The PC's cursor: a block when it covers most of the cell, else the underline; both blink.
// Sent after the screen's output; a shape again after every cnorm, which may stop the blinking.
void ShowCursor(TerminalState& t, const ScreenModel& screen) {
  bool block = screen.CursorFirstLine * 2 <= screen.CursorLastLine;
  int mode = t.CursorStyle != nullptr || !block ? 1 : 2;
  bool shownAgain = false;
  if (mode != t.CursorMode) {
    if (curs_set(mode) == ERR && mode == 2) curs_set(1);
    t.CursorMode = mode;
    shownAgain = true;
  }
  int shape = block ? 1 : 3;
  if (t.CursorStyle != nullptr && (shownAgain || shape != t.CursorShape)) {
    WriteControl(tiparm(t.CursorStyle, shape));
    t.CursorShape = shape;
  }
}

void ShowNotice(TerminalState& t) {
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  erase();
  // The sizes are kept on one line: their blanks are no-break spaces until drawn.
  std::string text = "golf needs a terminal of at least " + std::to_string(MinimumColumns) +
                     "\xA0x\xA0" + std::to_string(MinimumRows) + "; this one is " +
                     std::to_string(COLS) + "\xA0x\xA0" + std::to_string(LINES) +
                     ". Please enlarge the window, or press Esc to leave golf.";
  // Word by word into lines as wide as the terminal allows.
  std::vector<std::string> lines(1);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::replace(word.begin(), word.end(), '\xA0', ' ');
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
      lines.push_back(word);
    } else {
      line += (line.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  int top = std::max(0, (LINES - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < LINES; ++i) {
    const std::string& line = lines[i];
    int left = std::max(0, (COLS - static_cast<int>(line.size())) / 2);
    mvaddnstr(top + static_cast<int>(i), left, line.c_str(), COLS - left);
  }
  HideCursor(t);
  refresh();
  t.NoticeShown = true;
}

}  // namespace

void Draw(TerminalState& t, const ScreenModel& screen) {
  if (TooSmall()) {
    t.Shown = screen;
    t.ShownValid = false;
    t.StdscrBlank = false;
    if (!t.NoticeShown) ShowNotice(t);
  } else {
    if (!t.ShownValid) {
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
      if (!t.StdscrBlank) erase();
      clearok(curscr, TRUE);  // cleared in the default colours, as the blanks left out are
      t.NoticeShown = false;
    }
    t.StdscrBlank = false;
    // Hidden before the drawing, shown after it, so that it never flickers over the screen.
    if (!screen.CursorVisible) HideCursor(t);
    int rows = std::min(ScreenRows, LINES);
    MadeCells made;
    for (int row = 1; row <= rows; ++row) DrawRow(t, made, screen, row);
    t.Shown = screen;
    t.ShownValid = true;
    if (screen.CursorVisible) {
      leaveok(stdscr, FALSE);
      move(std::clamp(screen.CursorRow, 1, rows) - 1,
           std::clamp(screen.CursorColumn, 1, ScreenColumns) - 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (screen.CursorVisible) ShowCursor(t, screen);
  }
  if (t.BeepPending) {
    beep();
    t.BeepPending = false;
  }
}

void Redraw(TerminalState& t) {
  t.ShownValid = false;
  t.NoticeShown = false;
  Draw(t, t.Shown);
}

void HandleResize(TerminalState& t) {
  if (!TakeResize()) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  Redraw(t);
}

}  // namespace terminal
