#define NCURSES_WIDECHAR 1
#include "terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace {

std::string Extended(int scanCode) {
  return std::string(1, '\0') + char(scanCode);
}

TEST(TerminalKeys, FunctionKeysGiveThePcScanCodes) {
  struct Case {
    int KeyCode;
    std::string Text;
  };
  const Case cases[] = {
      {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},
      {KEY_PPAGE, Extended(73)},
      {KEY_NPAGE, Extended(81)},
      {KEY_UP, Extended(72)},
      {KEY_DOWN, Extended(80)},
      {KEY_LEFT, Extended(75)},
      {KEY_RIGHT, Extended(77)},
      {KEY_HOME, Extended(71)},
      {KEY_END, Extended(79)},
      {KEY_IC, Extended(82)},
      {KEY_DC, Extended(83)},
      {KEY_BTAB, Extended(15)},
      {KEY_F(1), Extended(59)},
      {KEY_F(10), Extended(68)},
      {KEY_F(11), Extended(133)},
      {KEY_F(12), Extended(134)},
      // Shift with a cursor key is the plain key, as on the PC.
      {KEY_SLEFT, Extended(75)},
      {KEY_SHOME, Extended(71)},
      {KEY_SDC, Extended(83)},
      // Shift, Ctrl and Alt with F1-F12, as xterm numbers them from F13 on.
      {KEY_F(13), Extended(84)},
      {KEY_F(22), Extended(93)},
      {KEY_F(24), Extended(136)},
      {KEY_F(25), Extended(94)},
      {KEY_F(36), Extended(138)},
      {KEY_F(49), Extended(104)},
      {KEY_F(60), Extended(140)},
      // The keypad's corners and centre.
      {KEY_A1, Extended(71)},
      {KEY_A3, Extended(73)},
      {KEY_B2, Extended(76)},
      {KEY_C1, Extended(79)},
      {KEY_C3, Extended(81)},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyTextForKeyCode(c.KeyCode), c.Text) << keyname(c.KeyCode);
}

TEST(TerminalKeys, AKeyWithoutAPcCodeStillGetsAnAnswer) {
  EXPECT_EQ(KeyTextForKeyCode(KEY_MOUSE), Extended(0));
  EXPECT_EQ(KeyTextForKeyCode(KEY_F(61)), Extended(0));
  EXPECT_EQ(KeyTextForKeyCode(KEY_MAX + 5), Extended(0));
}

TEST(TerminalKeys, KeysKnownByNameOnlyGiveThePcCodes) {
  EXPECT_EQ(KeyTextForKeyName("kLFT5"), Extended(115));  // Ctrl+Left
  EXPECT_EQ(KeyTextForKeyName("kRIT5"), Extended(116));
  EXPECT_EQ(KeyTextForKeyName("kNXT5"), Extended(118));  // Ctrl+PgDn
  EXPECT_EQ(KeyTextForKeyName("kHOM3"), Extended(151));  // Alt+Home
  EXPECT_EQ(KeyTextForKeyName("kxIN"), std::nullopt);
  for (std::string_view name : ExtendedKeyNames()) {
    EXPECT_TRUE(KeyTextForKeyName(name).has_value()) << name;
  }
}

TEST(TerminalKeys, ControlCharactersAreTheKeysThemselves) {
  struct Case {
    char32_t Character;
    std::string Text;
  };
  const Case cases[] = {
      {'\r', "\r"},     {'\n', "\r"},               // Enter, and Ctrl+J
      {127, "\b"},      {8, "\b"},                  // the Backspace key sends either
      {27, "\x1b"},     {9, "\t"},    {3, "\x03"},  // Ctrl+C, the break of a line entry
      {0, Extended(3)},                             // Ctrl+@, as the PC reports it
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyTextForCharacter(c.Character), c.Text) << int(c.Character);
}

TEST(TerminalKeys, TypedCharactersBecomeCodePage437Bytes) {
  struct Case {
    char32_t Character;
    std::string Text;
  };
  const Case cases[] = {
      {U'a', "a"},    {U' ', " "},    {U'~', "~"},    {U'é', "\x82"},
      {U'Ñ', "\xA5"}, {U'½', "\xAB"}, {U'─', "\xC4"}, {U'\u00A0', "\xFF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyTextForCharacter(c.Character), c.Text) << int(c.Character);
}

TEST(TerminalKeys, CharactersWithoutAByteAreRefused) {
  for (char32_t refused : {U'€', U'ő', U'\u0085', U'😀',
                           // The glyphs of control bytes would arrive as control keys: a typed
                           // heart would be Ctrl+C, the house glyph Backspace's DEL.
                           U'♥', U'☺', U'◘', U'⌂'}) {
    EXPECT_EQ(KeyTextForCharacter(refused), "") << int(refused);
  }
}

// A terminal sends Alt with a key as Esc and the key; the PC gives the key's Alt scan code.
TEST(TerminalKeys, AltWithACharacterGivesThePcAltScanCode) {
  struct Case {
    char32_t Character;
    std::string Text;
  };
  const Case cases[] = {
      {U'a', Extended(30)},
      {U'A', Extended(30)},
      {U'e', Extended(18)},
      {U'q', Extended(16)},
      {U'z', Extended(44)},
      {U'm', Extended(50)},
      {U'1', Extended(120)},
      {U'!', Extended(120)},
      {U'9', Extended(128)},
      {U'0', Extended(129)},
      {U'-', Extended(130)},
      {U'=', Extended(131)},
      {U'[', Extended(26)},
      {U';', Extended(39)},
      {U'\'', Extended(40)},
      {U'`', Extended(41)},
      {U'\\', Extended(43)},
      {U'/', Extended(53)},
      {U'?', Extended(53)},
      {U'\r', Extended(28)},
      {127, Extended(14)},
      {U'\t', Extended(165)},
      {U' ', " "},
      // No Alt code: never Esc, never the character itself.
      {U'é', Extended(0)},
      {3, Extended(0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AltKeyTextForCharacter(c.Character), c.Text) << int(c.Character);
}

TEST(TerminalKeys, AltWithAFunctionKeyGivesThePcAltScanCode) {
  struct Case {
    int KeyCode;
    std::string Text;
  };
  const Case cases[] = {
      {KEY_F(1), Extended(104)},  {KEY_F(10), Extended(113)},    {KEY_F(12), Extended(140)},
      {KEY_ENTER, Extended(28)},  {KEY_BACKSPACE, Extended(14)}, {KEY_HOME, Extended(151)},
      {KEY_UP, Extended(152)},    {KEY_PPAGE, Extended(153)},    {KEY_LEFT, Extended(155)},
      {KEY_RIGHT, Extended(157)}, {KEY_END, Extended(159)},      {KEY_DOWN, Extended(160)},
      {KEY_NPAGE, Extended(161)}, {KEY_IC, Extended(162)},       {KEY_DC, Extended(163)},
      {KEY_BTAB, Extended(0)},    {KEY_F(13), Extended(0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AltKeyTextForKeyCode(c.KeyCode), c.Text) << keyname(c.KeyCode);
}

}  // namespace
