#pragma once

#include <cstdint>

// How a cell's glyph is drawn on a terminal that cannot show it as a Unicode character: a VT100
// line-drawing character where one fits (its letter, as ncurses indexes acs_map), else an ASCII
// look-alike. Never a control character.
struct GlyphFallback {
  char AcsLetter = 0;  // 0: none, use Ascii
  char Ascii = '?';
};

GlyphFallback FallbackGlyph(uint8_t byte);
