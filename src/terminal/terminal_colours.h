#pragma once

#include <cstdint>

#include "terminal/terminal_state.h"

// Glyphs and colours: how a cell of the model is shown in the terminal's locale and colours.
namespace terminal {

// How the terminal's locale shows a code-page-437 byte: worked out when first needed, as a
// screen uses few of the 256.
const Glyph& GlyphFor(TerminalState& t, uint8_t byte);

// Starts curses' colours where the terminal has them.
void PrepareColours(TerminalState& t);

// How curses is to show a cell's colours.
struct Rendition {
  attr_t Attributes = A_NORMAL;
  short Pair = 0;
};

Rendition RenditionFor(TerminalState& t, const Cell& cell);

}  // namespace terminal
