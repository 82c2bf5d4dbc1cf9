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
