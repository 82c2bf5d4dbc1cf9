/*
 * Reads cells of a screen as UTF-8 text. RowText and ScreenText both come down to TextAt, which
 * gathers the code page 437 bytes and converts them in one go.
 */
#include "support/screen_text.h"

#include "text/cp437.h"

// Rows and columns count from 1, and last is included.
std::string TextAt(const ScreenModel& screen, int row, int first, int last) {
  std::string bytes;
  for (int c = first; c <= last; ++c) bytes += static_cast<char>(screen.At(row, c).Char);
  return Cp437ToUtf8(bytes);
}

std::string RowText(const ScreenModel& screen, int row) {
  return TextAt(screen, row, 1, ScreenColumns);
}

std::vector<std::string> ScreenText(const ScreenModel& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= ScreenRows; ++r) rows.push_back(RowText(screen, r));
  return rows;
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
