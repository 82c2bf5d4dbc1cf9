#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

// What the screen kit remembers between calls.
struct KitState {
  std::string LastKey;  // the last key taken by a key wait, letters upper-cased
  bool EntryTooLong = false;
};

void CenterText(Console& con, int row, std::string_view text);
// At (row, column), the text, and the line ended.
void PrintAt(Console& con, int row, int column, std::string_view text);
// How every menu screen opens: the work area cleared, the heading centred on row 2 and the two
// lines on rows 4 and 5, then the key wait. True when the operator goes on (any key but Esc).
bool ShowOpening(Console& con, KitState& kit, std::string_view heading, std::string_view goOn,
                 std::string_view goBack);
void ClearWorkArea(Console& con);
void ClearRows(Console& con, int first, int last, int column);
void DrawSingleBox(Console& con, int left, int right, int top, int bottom);
void DrawDoubleBox(Console& con, int left, int right, int top, int bottom);
void DrawTitleFrame(Console& con);
// Waits for a key while the date and time run on row 2; sets LastKey.
void WaitKey(Console& con, KitState& kit);
// Refuses a text longer than maximum with the field-length message; sets EntryTooLong. Called
// right after the line entry that gave the text: a refused entry is wiped from the screen,
// the frame redrawn where it crossed it.
void CheckFieldLength(Console& con, KitState& kit, int row, int column, const std::string& text,
                      int maximum);
void ShowMissingKeyName(Console& con, KitState& kit);
void ShowKeyNotFound(Console& con, KitState& kit);
void ShowScoreCountError(Console& con, KitState& kit);
