/*
 * Tries the screen comparisons on one small sample screen: a picture drawn as text must match it,
 * and each kind of mismatch must give its own message. Failure turns a result into text, empty on
 * success, so a comparison that passes by mistake also fails the search for the expected words.
 */
#include "support/literal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"

namespace {

// Row 1 holds "golf" from column 3, the cursor stands at row 2, column 5, and the first two
// cells of row 1 are black on blue.
ScreenModel Sample() {
  ScreenModel screen;
  const std::string text = "golf";
  // Columns count from 1, so the four letters land in columns 3 to 6.
  for (size_t i = 0; i < text.size(); ++i) screen.At(1, 3 + int(i)).Char = uint8_t(text[i]);
  screen.At(1, 1) = Cell{' ', 0, 1};
  screen.At(1, 2) = Cell{' ', 0, 1};
  screen.CursorRow = 2;
  screen.CursorColumn = 5;
  return screen;
}

// One whole blank row of a picture: 80 glyphs, the closing bar and the line end.
const std::string Blank = std::string(80, ' ') + "|\n";

std::string Failure(const testing::AssertionResult& result) {
  return result ? "" : result.message();
}

}  // namespace

TEST(LiteralScreen, AMatchingPictureWithCursorAndColours) {
  EXPECT_TRUE(ScreenMatches(Sample(), R"(
  golf                                                                          |
bbnnnn
                                                                                |
    ^
)"));
}

TEST(LiteralScreen, EachDifferenceIsNamed) {
  // Two blanks, four letters and 74 blanks make the 80 glyphs of a full row, while "  golf|" stops
  // at 6. In "gulf" the second letter is wrong, which is column 3 + 1 = 4; in "bbbnnn" the third b
  // claims blue for column 3, where the sample's blue ends at column 2.
  struct Case {
    const char* Name;
    std::string Picture;
    std::string Report;  // a part of the failure's message
  } cases[] = {
      {"glyph", "  gulf" + std::string(74, ' ') + "|\n", "row 1 differs from column 4"},
      {"colours", "  golf" + std::string(74, ' ') + "|\nbbbnnn\n",
       "row 1 colours differ from column 3"},
      {"cursor", "  golf" + std::string(74, ' ') + "|\n" + Blank + "   ^\n",
       "cursor expected at row 2, column 4; it is at row 2, column 5"},
      {"short row", "  golf|\n", "a row needs 80 glyphs before its '|', this one has 6"},
      {"unknown colour", "  golf" + std::string(74, ' ') + "|\nzz\n",
       "no colours for the letter 'z'"},
      {"below row 25", Repeat(Blank, 26), "the picture runs below row 25"},
  };
  for (const Case& c : cases) {
    const std::string report = Failure(ScreenMatches(Sample(), c.Picture));
    EXPECT_NE(report.find(c.Report), std::string::npos) << c.Name << ":\n" << report;
  }
}

TEST(LiteralScreen, SameScreenComparesGlyphsAndOptionallyColours) {
  ScreenModel other = Sample();
  other.At(1, 1).Background = 4;  // a pair the colour key has no letter for
  EXPECT_TRUE(SameScreen(other, Sample(), Checked::Glyphs));
  EXPECT_NE(Failure(SameScreen(other, Sample(), Checked::GlyphsAndColours))
                .find("row 1 colours differ from column 1"),
            std::string::npos);
  // The last cell of the screen: the comparison has to run through to row 25, column 80 to see it.
  other.At(25, 80).Char = 'x';
  EXPECT_NE(
      Failure(SameScreen(other, Sample(), Checked::Glyphs)).find("row 25 differs from column 80"),
      std::string::npos);
}
