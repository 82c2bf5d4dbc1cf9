/*
 * Checks what FallbackGlyph gives for a code page 437 byte: a plain ASCII character and, for some
 * bytes, a letter of the VT100 line-drawing set. One test goes through all 256 bytes, the others
 * pin chosen ones.
 */
#include "terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(TerminalGlyphs, EveryByteHasAPrintableStandIn) {
  // The letters accepted for line drawing; an AcsLetter of 0 stands for none and is not looked up.
  constexpr std::string_view Vt100Set = "`afgjklmnopqrstuvwxyz{|}~,+.-0";
  for (int byte = 0; byte < 256; ++byte) {
    GlyphFallback glyph = FallbackGlyph(static_cast<uint8_t>(byte));
    EXPECT_TRUE(glyph.Ascii >= ' ' && glyph.Ascii <= '~') << byte;
    if (glyph.AcsLetter != 0) {
      EXPECT_NE(Vt100Set.find(glyph.AcsLetter), Vt100Set.npos) << byte;
    }
  }
}

TEST(TerminalGlyphs, TheTitleFrameDrawsWithLines) {
  struct Case {
    uint8_t Byte;
    char Line;
  };
  // Single and double lines both fall back to the one line set.
  const Case cases[] = {{0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xB3, 'x'},
                        {0xC4, 'q'}, {0xC9, 'l'}, {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'},
                        {0xBA, 'x'}, {0xCD, 'q'}, {0xB6, 'u'}, {0xC7, 't'}, {0xC5, 'n'},
                        {0xCA, 'v'}, {0xCB, 'w'}};
  // The corners 0xDA (┌) and 0xC9 (╔) both give 'l', for example. The cast prints the byte as a
  // number, not as a character.
  for (const Case& c : cases) EXPECT_EQ(FallbackGlyph(c.Byte).AcsLetter, c.Line) << int(c.Byte);
}

TEST(TerminalGlyphs, LettersLoseOnlyTheirAccents) {
  struct Case {
    uint8_t Byte;
    char Ascii;
  };
  // 0x82 is é and gives 'e'; 0xE1 is ß and gives 'B', the letter it resembles.
  const Case cases[] = {{'A', 'A'},  {'z', 'z'},  {0x82, 'e'}, {0x9A, 'U'},
                        {0xA5, 'N'}, {0xE1, 'B'}, {0, ' '},    {0xFF, ' '}};
  for (const Case& c : cases) {
    GlyphFallback glyph = FallbackGlyph(c.Byte);
    EXPECT_EQ(glyph.AcsLetter, 0) << int(c.Byte);
    EXPECT_EQ(glyph.Ascii, c.Ascii) << int(c.Byte);
  }
}
