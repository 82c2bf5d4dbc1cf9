#include "screen_kit/screen_kit.h"

#include "console/keys.h"
#include "text/number_format.h"
#include "text/text_rules.h"

void PrintAt(Console& con, int row, int column, std::string_view text) {
  MoveCursor(con, row, column);
  PrintText(con, Channel::Screen, text, Ending::NewLine);
}

bool ShowOpening(Console& con, KitState& kit, std::string_view heading, std::string_view goOn,
                 std::string_view goBack) {
  RepairFrame(con);
  ClearWorkArea(con);
  ShowTitle(con, heading);
  CenterText(con, 4, goOn);
  CenterText(con, 5, goBack);
  return WaitKey(con, kit) != EscKey;
}

namespace {

std::string WithBlanks(const std::string& text) {
  std::string framed(text.size() + 2, ' ');
  framed.replace(1, text.size(), text);
  return framed;
}

struct BoxPieces {
  char TopLeft, TopRight, BottomLeft, BottomRight, Vertical, Horizontal;
};

constexpr BoxPieces SinglePieces{'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4'};
constexpr BoxPieces DoublePieces{'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD'};

void DrawBox(Console& con, const BoxPieces& p, int top, int left, int bottom, int right) {
  PrintAt(con, top, left, std::string(1, p.TopLeft));
  PrintAt(con, top, right, std::string(1, p.TopRight));
  PrintAt(con, bottom, left, std::string(1, p.BottomLeft));
  PrintAt(con, bottom, right, std::string(1, p.BottomRight));
  for (int row = top + 1; row <= bottom - 1; ++row) {
    PrintAt(con, row, left, std::string(1, p.Vertical));
    PrintAt(con, row, right, std::string(1, p.Vertical));
  }
  std::string edge(right - left - 1, p.Horizontal);
  PrintAt(con, top, left + 1, edge);
  PrintAt(con, bottom, left + 1, edge);
}

// A standard message on rows 22 and 23, answered by a key.
std::string ShowMessage(Console& con, KitState& kit, std::string_view first,
                        std::string_view second) {
  Beep(con);
  CenterText(con, 22, first);
  CenterText(con, 23, second);
  return WaitKey(con, kit);
}

// The title frame's glyph at a cell of the box's sides or bottom edge, or 0 for a cell that
// holds none of it.
char FramePiece(int row, int column) {
  const BoxPieces& p = SinglePieces;
  const bool side = column == 5 || column == 76;
  if (row == 2 && side) return column == 5 ? p.TopLeft : p.TopRight;
  if (row > 2 && row < 20 && side) return p.Vertical;
  if (row == 20 && side) return column == 5 ? p.BottomLeft : p.BottomRight;
  if (row == 20 && column > 5 && column < 76) return p.Horizontal;
  return 0;
}

// The glyph DrawTitleFrame leaves at a cell of rows 1 to 3, or 0 where it leaves none or where
// the title, the date and the time go.
char TitlePiece(int row, int column) {
  const BoxPieces& d = DoublePieces;
  if (row == 1 || row == 3) {
    if (column == 20) return row == 1 ? d.TopLeft : d.BottomLeft;
    if (column == 61) return row == 1 ? d.TopRight : d.BottomRight;
    if (column > 20 && column < 61) return d.Horizontal;
    return 0;
  }
  if (row != 2) return 0;
  if (column == 20) return '\xB6';
  if (column == 61) return '\xC7';
  const bool edge = (column > 5 && column < 8) || (column > 17 && column < 20) ||
                    (column > 61 && column < 64) || (column > 73 && column < 76);
  return edge ? SinglePieces.Horizontal : 0;
}

void PutCell(Console& con, int row, int column, char c) {
  MoveCursor(con, row, column);
  PrintText(con, Channel::Screen, std::string(1, c), Ending::Stay);
}

// A cell of the box's sides or bottom edge, or of the work area or message rows, as a cleared
// screen with its frame shows it: the frame's glyph in the frame's colours, or a blank in the
// colours now in force.
void PutBackCell(Console& con, int row, int column) {
  const char piece = FramePiece(row, column);
  if (piece == 0) {
    PutCell(con, row, column, ' ');
    return;
  }
  const Cell frame = con.Model.At(2, 5);  // the frame's corner, where no entry goes
  const uint8_t foreground = con.Model.Foreground, background = con.Model.Background;
  SetColors(con, frame.Foreground, frame.Background, con.Model.Border);
  PutCell(con, row, column, piece);
  SetColors(con, foreground, background, con.Model.Border);
}

// The glyphs on row 2 that the clock stands between: the frame's corners and the title box's
// joins.
bool ClockRowInPlace(const ScreenModel& model) {
  return model.At(2, 5).Char == uint8_t(SinglePieces.TopLeft) && model.At(2, 20).Char == 0xB6 &&
         model.At(2, 61).Char == 0xC7 && model.At(2, 76).Char == uint8_t(SinglePieces.TopRight);
}

}  // namespace

// Puts back what the latest line entry covered, as it was before the entry was typed: blanks
// in the colours now in force, and the frame in its own colours where the entry crossed it.
// Cells an entry once covered and then lost to Backspace count too. A screen that scrolled
// under the entry has no frame where it was drawn, so there the cells are only blanked.
void PutBackEntry(Console& con) {
  const EntryTrace& entry = con.LastEntry;
  const int scrolled = con.ScrollCount - entry.ScrollCount;
  const int first =
      (entry.Row - 1) * ScreenColumns + (entry.Column - 1) + (entry.BeyondEnd ? 1 : 0);
  for (int k = 0; k < static_cast<int>(entry.Widest); ++k) {
    const int row = (first + k) / ScreenColumns + 1 - scrolled;
    const int column = (first + k) % ScreenColumns + 1;
    if (row < 1 || row > ScreenRows) continue;  // scrolled off the top
    if (scrolled == 0) {
      PutBackCell(con, row, column);
    } else {
      PutCell(con, row, column, ' ');
    }
  }
}

bool EntryCrossedTheBox(const Console& con) {
  const EntryTrace& entry = con.LastEntry;
  return entry.BeyondEnd || entry.Column + static_cast<int>(entry.Widest) - 1 > 75;
}

void PutBackCells(Console& con, int row, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) PutBackCell(con, row, column);
}

void PutBackRows(Console& con, int first, int last) {
  for (int row = first; row <= last; ++row) PutBackCells(con, row, 1, 79);
}

bool FrameIsWhole(const ScreenModel& model) {
  for (int row = 1; row <= 20; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const char piece = row <= 3 ? TitlePiece(row, column) : 0;
      const char side = FramePiece(row, column);
      const char expected = piece != 0 ? piece : side;
      if (expected != 0 && model.At(row, column).Char != static_cast<uint8_t>(expected)) {
        return false;
      }
    }
  }
  return true;
}

void ShowTitle(Console& con, std::string_view title) {
  PrintAt(con, 2, 21, std::string(40, ' '));
  CenterText(con, 2, title);
}

void CenterText(Console& con, int row, std::string_view text) {
  int column = (ScreenColumns - static_cast<int>(text.size())) / 2 + 1;
  PrintAt(con, row, column, text);
}

void ClearWorkArea(Console& con) {
  for (int row = 4; row <= 19; ++row) PrintAt(con, row, 6, std::string(70, ' '));
  ClearRows(con, 21, 23, 1);
}

void ClearRows(Console& con, int first, int last, int column) {
  for (int row = first; row <= last; ++row) PrintAt(con, row, column, std::string(79, ' '));
}

void DrawSingleBox(Console& con, int top, int left, int bottom, int right) {
  DrawBox(con, SinglePieces, top, left, bottom, right);
}

void DrawDoubleBox(Console& con, int top, int left, int bottom, int right) {
  DrawBox(con, DoublePieces, top, left, bottom, right);
}

bool RepairFrame(Console& con) {
  if (FrameIsWhole(con.Model)) return false;
  ClearScreen(con);
  DrawTitleFrame(con);
  return true;
}

void DrawTitleFrame(Console& con) {
  DrawSingleBox(con, 2, 5, 20, 76);
  DrawDoubleBox(con, 1, 20, 3, 61);
  PrintAt(con, 2, 20, "\xB6");
  PrintAt(con, 2, 61, "\xC7");
  PrintAt(con, 2, 21, std::string(40, ' '));
}

namespace {

// The key wait of both, the cursor hidden; with the clock, the date and time run on row 2.
std::string TakeKey(Console& con, KitState& kit, bool clock) {
  SetCursorVisible(con, false);
  for (;;) {
    // Only a character is upper-cased: a scan code (Alt+F2 is 105) must never turn into another.
    std::string key = PollKey(con);
    kit.LastKey = key.size() == 1 ? UpperCase(key) : key;
    // The clock belongs to the frame's top row; while a scroll has moved the frame up it would
    // be drawn into whatever row 2 now holds, so it waits for the redraw that puts it back.
    if (clock && ClockRowInPlace(con.Model)) {
      const std::string date = DateText(con);  // mm-dd-yyyy shown as mm-dd-yy
      PrintAt(con, 2, 8, WithBlanks(date.substr(0, 6) + date.substr(8, 2)));
      PrintAt(con, 2, 64, WithBlanks(TimeText(con)));
    }
    if (!kit.LastKey.empty()) return kit.LastKey;
    // Sleeps until a key arrives (or the clock's second changes), so an idle screen costs
    // nothing.
    if (clock) {
      WaitForKeyOrTick(con);
    } else {
      WaitForKey(con);
    }
  }
}

}  // namespace

std::string WaitKey(Console& con, KitState& kit) {
  std::string key = TakeKey(con, kit, true);
  SetCursorVisible(con, true);
  return key;
}

std::string WaitKeyWithoutClock(Console& con, KitState& kit) {
  return TakeKey(con, kit, false);
}

std::optional<std::string> RefuseLongEntry(Console& con, KitState& kit, int row, int column,
                                           const std::string& text, int maximum) {
  if (static_cast<int>(text.size()) <= maximum) return std::nullopt;
  Beep(con);
  SetColors(con, 0, 7, 0);
  MoveCursor(con, 23, 20);
  PrintNumber(con, Channel::Screen, static_cast<int16_t>(maximum), Ending::Stay);
  PrintText(con, Channel::Screen, "characters max.  Press any key to continue", Ending::NewLine);
  SetColors(con, 0, 1, 0);
  std::string key = WaitKey(con, kit);
  PrintAt(con, 23, 1, std::string(79, ' '));
  PrintAt(con, row, column, std::string(76 - column, ' '));
  PutBackEntry(con);
  return key;
}

void ShowMissingKeyName(Console& con, KitState& kit) {
  ShowMessage(con, kit, " You MUST enter a Key Name ", " Press any key to continue ");
}

void ShowKeyNotFound(Console& con, KitState& kit) {
  ShowMessage(con, kit, "     Key Name not found    ", " Press any key to continue ");
}

std::string ShowScoreCountError(Console& con, KitState& kit) {
  std::string key = ShowMessage(con, kit, " You must enter a number between 1 and 20 ",
                                "        Press any key to continue         ");
  ClearRows(con, 22, 23, 1);
  PrintAt(con, 8, 7, std::string(30, ' '));
  return key;
}
