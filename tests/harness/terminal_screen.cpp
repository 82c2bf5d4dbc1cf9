/*
 * Copies the emulator's grid into a ShownScreen and has it compared with a literal picture. Shown
 * takes a snapshot cell by cell, ScreenMatches judges one such snapshot, and WaitForScreen takes a
 * new one after each piece of program output until it fits or time runs out.
 */
#include "harness/terminal_screen.h"

namespace {

// The first code point of a cell's text; a cell holds one glyph, combining marks aside.
char32_t FirstCodePoint(const std::string& text) {
  // An empty text, as CellAt gives outside the grid, counts as a blank.
  if (text.empty()) return U' ';
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  // Length 0 means a stray continuation byte (0x80 to 0xBF); that or a cut-off sequence becomes
  // the replacement character.
  if (length == 0 || length > text.size()) return U'\uFFFD';
  // The shift leaves the lead byte's payload bits: for E2 94 82, 0xE2 & 0x0F is 2, and the two
  // following bytes make it 0x2502, the box line.
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) point = point << 6 | (text[k] & 0x3F);
  return point;
}

}  // namespace

ShownScreen Shown(const Terminal& term) {
  ShownScreen shown;
  for (int r = 1; r <= term.Rows(); ++r) {
    std::u32string& glyphs = shown.Glyphs.emplace_back();
    std::vector<CellColours>& cells = shown.Colours.emplace_back();
    for (int c = 1; c <= term.Cols(); ++c) {
      const TerminalCell cell = term.CellAt(r, c);
      glyphs += FirstCodePoint(cell.Text);
      cells.push_back({cell.Fg, cell.Bg});
    }
  }
  shown.CursorRow = term.CursorRow();
  shown.CursorColumn = term.CursorCol();
  return shown;
}

testing::AssertionResult ScreenMatches(const Terminal& term, int firstRow, std::string_view picture,
                                       const ColourKey& colours) {
  // Passing a ShownScreen picks the other overload, so this does not call itself.
  testing::AssertionResult result = ScreenMatches(Shown(term), firstRow, picture, colours);
  if (!result) result << "\n" << term.Screen();
  return result;
}

testing::AssertionResult WaitForScreen(Terminal& term, int firstRow, std::string_view picture,
                                       std::chrono::milliseconds timeout,
                                       const ColourKey& colours) {
  // The result is dropped on purpose: the comparison below judges the screen once more and carries
  // the report of differences.
  term.WaitFor([&] { return bool(ScreenMatches(Shown(term), firstRow, picture, colours)); },
               timeout);
  return ScreenMatches(term, firstRow, picture, colours);
}
