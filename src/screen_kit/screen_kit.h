#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

// What the screen kit remembers between calls.
struct KitState {
  std::string LastKey;  // the last key taken by a key wait, letters upper-cased
};

void CenterText(Console& con, int row, std::string_view text);
// At (row, column), the text, and the line ended.
void PrintAt(Console& con, int row, int column, std::string_view text);
// How every menu screen opens: the work area cleared, the heading centred on row 2 and the two
// lines on rows 4 and 5, then the key wait. True when the operator goes on (any key but Esc).
// A frame that something before broke (a scroll, a long entry, a cancelled print) is drawn
// whole first, on a cleared screen.
bool ShowOpening(Console& con, KitState& kit, std::string_view heading, std::string_view goOn,
                 std::string_view goBack);
// The title centred on row 2 inside the title box, blanked first so that no letter of a longer
// title stays beside a shorter one.
void ShowTitle(Console& con, std::string_view title);
// True when every glyph of the title frame stands where DrawTitleFrame puts it.
bool FrameIsWhole(const ScreenModel& model);
// A frame that is not whole is drawn again on a cleared screen; a whole one is left alone. True
// when it was drawn again, so that the caller puts back its title and what stood in the frame.
bool RepairFrame(Console& con);
// Rows first to last (4 to 24) put back as a cleared screen with its frame shows them, columns
// 1 to 79: the frame's sides and bottom edge, blanks elsewhere.
void PutBackRows(Console& con, int first, int last);
// The same for columns first to last of one row.
void PutBackCells(Console& con, int row, int firstColumn, int lastColumn);
// Puts back every cell the latest line entry covered, the frame where it crossed it.
void PutBackEntry(Console& con);
// True when the latest line entry ran past column 75, over the box's side or beyond.
bool EntryCrossedTheBox(const Console& con);
// Blanks the work area, rows 4 to 19 from column 6 to 75 inside the box, and the message rows
// 21 to 23 from column 1 to 79. The frame (rows 1 to 3, the sides in columns 5 and 76, the
// bottom edge on row 20) and column 80 are left as they are.
void ClearWorkArea(Console& con);
void ClearRows(Console& con, int first, int last, int column);
// A box from its top left corner to its bottom right corner, each given as (row, column).
void DrawSingleBox(Console& con, int top, int left, int bottom, int right);
void DrawDoubleBox(Console& con, int top, int left, int bottom, int right);
// The box, rows 2 to 20 and columns 5 to 76, and the title box, rows 1 to 3 and columns 20 to
// 61, with the inside of the title box blanked: row 2 from column 21 to 60, where the caller's
// title goes. The work area and the message rows are not touched.
void DrawTitleFrame(Console& con);
// Waits for a key while the date and time run on row 2; returns the key, also kept in LastKey.
std::string WaitKey(Console& con, KitState& kit);
// The same wait without the clock (row 2 is left as it is), the cursor hidden and left so.
std::string WaitKeyWithoutClock(Console& con, KitState& kit);
// Nothing when the text fits in maximum characters; a longer one is refused with the
// field-length message, and the key that dismissed it is returned. Called right after the line
// entry that gave the text: a refused entry is wiped from the screen, the frame redrawn where it
// crossed it.
std::optional<std::string> RefuseLongEntry(Console& con, KitState& kit, int row, int column,
                                           const std::string& text, int maximum);
void ShowMissingKeyName(Console& con, KitState& kit);
void ShowKeyNotFound(Console& con, KitState& kit);
// Returns the key that dismissed the message.
std::string ShowScoreCountError(Console& con, KitState& kit);
