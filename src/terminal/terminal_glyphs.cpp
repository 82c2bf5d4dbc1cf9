#include "terminal/terminal_glyphs.h"

#include <string_view>

namespace {

// ASCII look-alikes of every byte, 32 to a line: the control-code glyphs, plain ASCII (with the
// house glyph for 127), the accented letters and signs, the lines and blocks, Greek and maths.
constexpr std::string_view Ascii =
    " oo*****ooomfdd*><|!PS_|^v><L-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####"
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
static_assert(Ascii.size() == 256);

// VT100 line-drawing letters (ncurses' acs_map index) for the bytes that have one; single and
// double lines both become the single line set.
constexpr std::string_view Acs =
    "    `  ~        +,      -.+,  -."
    "                                "
    "                                "
    "                                "
    "                            }   "
    "                aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnvvwwmmllnnjl00000"
    "   {             gzy    f~~   0 ";
static_assert(Acs.size() == 256);

}  // namespace

GlyphFallback FallbackGlyph(uint8_t byte) {
  char acs = Acs[byte];
  return {acs == ' ' ? '\0' : acs, Ascii[byte]};
}
