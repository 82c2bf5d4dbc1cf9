#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

// A screen test states what the user sees as a picture: the rows as literal text, with marks
// for the cursor and the colours under the rows where they matter. Rows 4 and 5 of the add
// form asking for the key name again after a refused entry (in the source, each line of the
// picture starts in the first column):
//
//   EXPECT_TRUE(ScreenMatches(S.Con.Model, 4, R"(
//       │                                                                      │    |
//       │  (1)    Key Name:                                                    │    |
//                           ^
//   nnnnnnbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbnnnnn
//   )"));
//
// - A screen row is its 80 glyphs in UTF-8, box-drawing characters as drawn, closed by '|' so
//   that trailing blanks show. The rows follow one another from the row number given.
// - A line of blanks and one '^' under a row puts the cursor at that row and column.
// - A line of colour letters under a row gives the colours of the cells above the letters
//   (a blank leaves a cell unchecked); the letters are those of the colour key.
// Empty lines at the start and end are ignored, so a raw string can open and close on lines
// of their own.

// The colours of a cell.
struct CellColours {
  int Foreground;  // a terminal's own colour, where no colour was set, is negative
  int Background;
  bool operator==(const CellColours&) const = default;
};

using ColourKey = std::map<char, CellColours>;

// The program's colour pairs: n light grey on black (the start), r black on light grey (the
// messages shown in reverse), b black on blue (everything after such a message).
const ColourKey& ProgramColours();

// A screen as some device shows it (the model, or a terminal the program runs in): a glyph and
// its colours for each cell, rows from 1, and where the cursor is.
struct ShownScreen {
  std::vector<std::u32string> Glyphs;             // [row - 1][column - 1]
  std::vector<std::vector<CellColours>> Colours;  // the same
  int CursorRow = 1;
  int CursorColumn = 1;
};
ShownScreen Shown(const ScreenModel& screen);

// Success, or a failure that names each row, colour line and cursor that differ.
testing::AssertionResult ScreenMatches(const ScreenModel& screen, int firstRow,
                                       std::string_view picture,
                                       const ColourKey& colours = ProgramColours());
// The whole screen, from row 1.
testing::AssertionResult ScreenMatches(const ScreenModel& screen, std::string_view picture,
                                       const ColourKey& colours = ProgramColours());

// Any shown screen; its rows must be 80 cells wide, as the picture's are.
testing::AssertionResult ScreenMatches(const ShownScreen& screen, int firstRow,
                                       std::string_view picture,
                                       const ColourKey& colours = ProgramColours());

enum class Checked { Glyphs, GlyphsAndColours };

// One screen against another (a copy taken earlier, say), with the same report.
testing::AssertionResult SameScreen(const ScreenModel& actual, const ScreenModel& expected,
                                    Checked what, const ColourKey& colours = ProgramColours());
