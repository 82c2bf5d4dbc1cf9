/*
 * Supplies tests that run golf in a terminal with the menu to expect, waits for it, and data files
 * to start from. Expected rows are built glyph by glyph, because the box characters take several
 * bytes but one column. AtMenu compares the terminal with those rows, and both waits repeat it
 * until it holds or time runs out. The club files are made from ClubGolfer, which gives the same
 * record for the same number, so a test can work out what a golfer holds.
 */
#include "harness/golf_run.h"

#include <algorithm>
#include <cstdio>

#include "support/record_builders.h"

namespace {

std::vector<std::string> Glyphs(std::string_view utf8) {
  std::vector<std::string> glyphs;
  for (unsigned char c : utf8) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so they join the glyph before them:
    // the three bytes of │ become one entry.
    if ((c & 0xC0) == 0x80 && !glyphs.empty()) {
      glyphs.back() += static_cast<char>(c);
    } else {
      glyphs.emplace_back(1, static_cast<char>(c));
    }
  }
  return glyphs;
}

std::string Repeat(std::string_view glyph, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += glyph;
  return text;
}

std::string Join(const std::vector<std::string>& glyphs) {
  std::string text;
  for (const std::string& g : glyphs) text += g;
  return text;
}

const char* const MenuLines[] = {
    "1 - <A>dd new Golfers to the data files ",
    "2 - <B>rowse, print/mark/unmark a golfer's records",
    "3 - <R>evise a golfer's records or add scores",
    "4 - <C>orrect scores or course ratings",
    "5 - <P>rint All Records",
    "6 - <V>iew, print/mark/unmark a golfer's record",
    "7 - <D>elete a marked golf record",
};

}  // namespace

// Columns count from 1. Pieces are laid down in order, a later one over an earlier one, and text
// past column 80 is dropped.
std::string RowWith(const std::vector<std::pair<int, std::string>>& pieces) {
  std::vector<std::string> row(80, " ");
  for (const auto& [column, text] : pieces) {
    std::vector<std::string> glyphs = Glyphs(text);
    for (size_t i = 0; i < glyphs.size() && column - 1 + i < row.size(); ++i) {
      row[column - 1 + i] = glyphs[i];
    }
  }
  return Join(row);
}

std::vector<std::string> MenuRows(int count) {
  const std::string side = "│";
  std::vector<std::string> rows(20);
  rows[0] = RowWith({{20, "╔" + Repeat("═", 40) + "╗"}});
  // The frame has to come first, as the title and the clock fields overwrite parts of it. The
  // field at column 8 puts its # signs in columns 9 to 16 and the one at 64 in 65 to 72, the same
  // columns MaskClock covers.
  rows[1] = RowWith(
      {{5, "┌" + Repeat("─", 14) + "╢" + std::string(40, ' ') + "╟" + Repeat("─", 14) + "┐"},
       {23, "     G O L F   H A N D I C A P     "},
       {8, " ######## "},
       {64, " ######## "}});
  rows[2] = RowWith({{5, side}, {20, "╚" + Repeat("═", 40) + "╝"}, {76, side}});
  // Here r is the screen row, one more than the index. Rows 7, 8 and 16 to 19 keep these bare
  // sides; the others are replaced below.
  for (int r = 4; r <= 19; ++r) rows[r - 1] = RowWith({{5, side}, {76, side}});
  rows[3] = RowWith({{5, side},
                     {20, "There are currently " + std::to_string(count) + " records in the file"},
                     {76, side}});
  rows[4] =
      RowWith({{5, side}, {15, "Enter a Selection (1 - 7)  or <Letter> of selection"}, {76, side}});
  rows[5] = RowWith({{5, side}, {30, "Or press <Esc> to quit"}, {76, side}});
  for (int i = 0; i < 7; ++i) rows[8 + i] = RowWith({{5, side}, {20, MenuLines[i]}, {76, side}});
  rows[19] = RowWith({{5, "└" + Repeat("─", 70) + "┘"}});
  return rows;
}

// Makes a live row 2 comparable with MenuRows by putting # over both clock fields. It counts
// glyphs, since byte positions would be off after the box characters. A short row is masked as far
// as it goes.
std::string MaskClock(const std::string& row2) {
  std::vector<std::string> glyphs = Glyphs(row2);
  for (int c = 9; c <= 16 && c <= static_cast<int>(glyphs.size()); ++c)
    glyphs[c - 1].assign(1, '#');
  for (int c = 65; c <= 72 && c <= static_cast<int>(glyphs.size()); ++c)
    glyphs[c - 1].assign(1, '#');
  return Join(glyphs);
}

// Masking hides whatever stands in the clock fields, even blanks. So the last check looks for the
// dash in column 11, third in the field from 9, and the colon in column 67, third in the field
// from 65.
bool AtMenu(const Terminal& term) {
  // Row by row, so that a frame still arriving does not count; row 4 holds any count.
  static const std::vector<std::string> expected = MenuRows(0);
  for (int r = 1; r <= 20; ++r) {
    if (r == 4) continue;
    std::string row = term.Row(r);
    if ((r == 2 ? MaskClock(row) : row) != expected[r - 1]) return false;
  }
  if (term.TextAt(4, 20, 19) != "There are currently") return false;
  // A terminal of 24 rows shows rows 1 to 24 of the screen.
  for (int r = 21; r <= std::min(25, term.Rows()); ++r) {
    if (term.Row(r) != std::string(80, ' ')) return false;
  }
  // The clock is drawn by the key wait, after the frame.
  return term.TextAt(2, 11, 1) == "-" && term.TextAt(2, 67, 1) == ":";
}

bool WaitForMenu(Terminal& term, std::chrono::milliseconds timeout) {
  return term.WaitFor([&] { return AtMenu(term); }, timeout);
}

// WaitForMenu accepts any count, so it can be satisfied by a menu drawn before the file changed.
// This one also waits for the exact count line.
bool WaitForMenuCount(Terminal& term, int count, std::chrono::milliseconds timeout) {
  std::string line = "There are currently " + std::to_string(count) + " records in the file";
  return term.WaitFor(
      [&] { return AtMenu(term) && term.TextAt(4, 20, static_cast<int>(line.size())) == line; },
      timeout);
}

// Golfer 1 gets key 07919 and golfer 2 gets 15838 - 10007 = 05831. Keys stay distinct for numbers
// 1 to 10007.
GolferRecord ClubGolfer(int n) {
  GolferRecord golfer;
  char key[31];
  // A multiplier prime to 10007 scatters the keys, so that the index has sorting to do.
  std::snprintf(key, sizeof key, "GOLFER %05d", (n * 7919) % 10007);
  golfer.KeyName = FitField(key, 30);
  golfer.Date = FitField("06-01-26", 8);
  golfer.FirstName = FitField("Pat", 10);
  golfer.LastName = FitField("Member " + std::to_string(n), 15);
  golfer.Mark = ' ';
  golfer.Reserved.fill(0);
  // From 1 to 20 rounds: golfer 19 has twenty, golfer 20 has one.
  int rounds = 1 + n % 20;
  for (int k = 0; k < rounds; ++k) {
    golfer.Rounds[k].Score = static_cast<int16_t>(80 + (n + k) % 25);
    golfer.Rounds[k].CourseRating = 72;
  }
  golfer.TotalScores = static_cast<int16_t>(rounds);
  // Not worked out from the rounds: golfer 1 has differentials 9 and 10, which would give 10, but
  // holds 11. A recalculation may therefore change it.
  golfer.Handicap = static_cast<int16_t>(10 + n % 15);
  return golfer;
}

// Record n of the file is golfer n, while the keys are out of order.
std::string ClubFile(int count) {
  std::vector<GolferRecord> golfers;
  for (int n = 1; n <= count; ++n) golfers.push_back(ClubGolfer(n));
  return DataFileText(golfers);
}

// Odd numbers are marked, so a club of 5 has three marked: 1, 3 and 5.
std::string HalfMarkedClubFile(int count) {
  std::vector<GolferRecord> golfers;
  for (int n = 1; n <= count; ++n) {
    golfers.push_back(ClubGolfer(n));
    if (n % 2 == 1) golfers.back().Mark = '*';
  }
  return DataFileText(golfers);
}

TerminalOptions WithGolfDat(std::string bytes) {
  TerminalOptions options;
  options.GolfDat = std::move(bytes);
  return options;
}
