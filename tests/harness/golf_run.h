#pragma once

// What the golf end-to-end tests share: the main menu as a user sees it, and data files made
// with the program's own encoding.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/vterm_harness.h"
#include "records/golfer_record.h"

// An 80-column row of blanks with each text placed from its column (texts are UTF-8).
std::string RowWith(const std::vector<std::pair<int, std::string>>& pieces);

// Rows 1 to 20 of the main menu with the given record count. The clock's columns of row 2 hold
// '#': compare with MaskClock of the row read.
std::vector<std::string> MenuRows(int count);
std::string MaskClock(const std::string& row2);

// The menu frame is complete and the key wait has shown the clock.
bool AtMenu(const Terminal& term);
bool WaitForMenu(Terminal& term, std::chrono::milliseconds timeout = 10s);
// The menu with this count on row 4.
bool WaitForMenuCount(Terminal& term, int count, std::chrono::milliseconds timeout = 10s);

// Golfer number n of a made-up club: key names in no particular order, one to twenty rounds.
GolferRecord ClubGolfer(int n);
// The bytes of a GOLF.DAT holding golfers 1 to count.
std::string ClubFile(int count);
// The same with every other golfer, from the first, marked for deletion: a purge's work.
std::string HalfMarkedClubFile(int count);

// The options for golf on a GOLF.DAT with these bytes.
TerminalOptions WithGolfDat(std::string bytes);
