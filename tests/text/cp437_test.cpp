#include "text/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

// What the terminal draws for every byte must be one printable cell, never a control code.
TEST(Cp437, EveryByteHasAPrintableGlyphOfOneCell) {
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_GE(glyph, U' ') << byte;
    EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F) << byte;  // DEL and the C1 controls
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << byte;
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

// Byte 0 is the one byte without a glyph of its own: it shows as a blank, and a blank is 32.
TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

// Bytes to UTF-8 and back the way the programs go back: each character decoded, then its byte.
TEST(Cp437, Utf8TextConvertsBothWays) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xB3\x01"), "╔═╗│☺");
  EXPECT_EQ(Cp437ToUtf8("Caf\x82 \xAB"), "Café ½");
  const std::string frame = "\xDA\xC4\xBF\xC0\xD9\xB6\xC7\x82";
  const std::string text = Cp437ToUtf8(frame);
  std::string back;
  for (size_t at = 0; at < text.size();) {
    std::optional<char32_t> cp = DecodeUtf8(text, at);
    ASSERT_TRUE(cp);
    std::optional<uint8_t> byte = UnicodeToCp437(*cp);
    ASSERT_TRUE(byte);
    back += static_cast<char>(*byte);
  }
  EXPECT_EQ(back, frame);
}

// Each sequence decodes to its code point and steps past itself; what is not UTF-8 gives nothing
// and steps one byte, so that the next character is read again from there.
TEST(Utf8, EachSequenceDecodesOrIsRefusedByteByByte) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::optional<char32_t> CodePoint;
    size_t Step;
  };
  for (const Case& c : std::vector<Case>{
           {"ASCII", "A", U'A', 1},
           {"two bytes", "\xC3\xA9", U'é', 2},
           {"three bytes", "\xE2\x95\x94", U'╔', 3},
           {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
           {"highest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
           {"past Unicode", "\xF4\x90\x80\x80", std::nullopt, 1},
           {"overlong", "\xC0\xAF", std::nullopt, 1},
           {"overlong three", "\xE0\x80\xAF", std::nullopt, 1},
           {"surrogate", "\xED\xA0\x80", std::nullopt, 1},
           {"lone continuation",
            "\x80"
            "A",
            std::nullopt, 1},
           {"cut short", "\xE2\x95", std::nullopt, 1},
           {"not a continuation",
            "\xC3"
            "A",
            std::nullopt, 1},
           {"no lead byte", "\xFF", std::nullopt, 1},
       }) {
    size_t at = 0;
    EXPECT_EQ(DecodeUtf8(c.Bytes, at), c.CodePoint) << c.What;
    EXPECT_EQ(at, c.Step) << c.What;
  }
}
