#pragma once

// The terminal's screen checked as a literal screen, the way the scenario tests check the
// program's model (support/literal_screen.h has the form of a picture):
//
//   EXPECT_TRUE(WaitForScreen(term, 4, R"(
//       │              There are currently 3 records in the file                     │    |
//   )"));

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "harness/vterm_harness.h"
#include "support/literal_screen.h"

// The screen as the terminal shows it now; a cell holding nothing shows a blank.
ShownScreen Shown(const Terminal& term);

// The rows from firstRow as the picture has them, now.
testing::AssertionResult ScreenMatches(const Terminal& term, int firstRow, std::string_view picture,
                                       const ColourKey& colours = ProgramColours());
// The same once the program's output has brought the screen there, or the report of how the
// screen differed at the timeout.
testing::AssertionResult WaitForScreen(Terminal& term, int firstRow, std::string_view picture,
                                       std::chrono::milliseconds timeout = 10s,
                                       const ColourKey& colours = ProgramColours());
