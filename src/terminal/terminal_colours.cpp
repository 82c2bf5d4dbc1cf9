// Glyphs and colours: the code-page-437 byte in the terminal's locale, the PC's sixteen colours
// in curses' pairs, or bold and reverse video where there are none.

#include "terminal/terminal_colours.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

#include "text/cp437.h"

namespace terminal {

const Glyph& GlyphFor(TerminalState& t, uint8_t byte) {
  Glyph& glyph = t.Glyphs[byte];
  if (glyph.Ready) return glyph;
  glyph.Ready = true;
  glyph.Character = static_cast<wchar_t>(Cp437ToUnicode(byte));
  glyph.Fallback = FallbackGlyph(byte);
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  glyph.Unicode = std::wcrtomb(bytes, glyph.Character, &state) != static_cast<size_t>(-1) &&
                  wcwidth(glyph.Character) == 1;
  return glyph;
}

void PrepareColours(TerminalState& t) {
  // NO_COLOR (no-color.org): set and not empty, the screen is drawn as on a monochrome terminal.
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return;
  if (!has_colors() || start_color() != OK) return;
  t.Colours = true;
  t.SixteenColours = COLORS >= 16;
  t.DefaultPairIsPc = assume_default_colors(COLOR_WHITE, COLOR_BLACK) == OK;
}

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey) to curses'.
short CursesColour(const TerminalState& t, int pc) {
  static constexpr short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  short colour = Base[pc & 7];
  if (pc >= 8 && t.SixteenColours) colour = static_cast<short>(colour + 8);
  return colour;
}

// Colour pairs are made as the colours are first used. Should the terminal run out, the rest
// share the default pair.
short PairFor(TerminalState& t, int foreground, int background) {
  if (!t.SixteenColours) {
    foreground &= 7;
    background &= 7;
  }
  if (t.DefaultPairIsPc && foreground == 7 && background == 0) return 0;
  short& pair = t.Pairs[foreground * 16 + background];
  if (pair == 0 && t.NextPair < COLOR_PAIRS && t.NextPair <= SHRT_MAX) {
    if (init_pair(static_cast<short>(t.NextPair), CursesColour(t, foreground),
                  CursesColour(t, background)) == OK) {
      pair = static_cast<short>(t.NextPair++);
    }
  }
  return pair;
}

}  // namespace

Rendition RenditionFor(TerminalState& t, const Cell& cell) {
  int foreground = cell.Foreground & 31;
  int background = cell.Background & 15;
  Rendition r;
  r.Attributes = foreground >= 16 ? A_BLINK : A_NORMAL;
  foreground &= 15;
  if (t.Colours) {
    if (!t.SixteenColours && foreground >= 8) r.Attributes |= A_BOLD;
    r.Pair = PairFor(t, foreground, background);
  } else {
    // A monochrome terminal: bright as bold, any coloured background as reverse video.
    if (foreground >= 8) r.Attributes |= A_BOLD;
    if (background != 0) r.Attributes |= A_REVERSE;
  }
  return r;
}

}  // namespace terminal
