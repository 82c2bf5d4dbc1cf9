#include "text/text_rules.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextRules, UpperCaseChangesExactlyTheLettersAToZ) {
  struct Case {
    std::string Text;
    std::string Upper;
  } cases[] = {
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"lopez", "LOPEZ"},
      // The bytes beside both ranges, and code-page letters above 127 (e acute, n tilde,
      // a and U diaeresis), stay as they are.
      {"@[`{", "@[`{"},
      {"\x82\xA4\x84\x9A", "\x82\xA4\x84\x9A"},
      {"smith, j\x82 0-9 ~", "SMITH, J\x82 0-9 ~"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCase(c.Text), c.Upper) << c.Text;
}

TEST(TextRules, TrimTrailingBlanksRemovesOnlyBlanks) {
  EXPECT_EQ(TrimTrailingBlanks("AB  \t  "), "AB  \t");
  EXPECT_EQ(TrimTrailingBlanks("   "), "");
  EXPECT_EQ(TrimTrailingBlanks("  A"), "  A");
}

// golf-export leads these by an apostrophe and golf-import takes it away: one rule for both.
TEST(TextRules, ReadAsFormulaLooksPastTypedApostrophes) {
  for (const char* formula : {"=1+2", "+1", "-Minus", "@at", "\tx", "\rx", "'=1", "''@y"}) {
    EXPECT_TRUE(ReadAsFormula(formula)) << formula;
  }
  for (const char* text : {"", "'", "''", "Able", " =1", "1-2", "'x"}) {
    EXPECT_FALSE(ReadAsFormula(text)) << text;
  }
}
