// Changing a key name through a real terminal: saved in place, found under the new name only.

#include <gtest/gtest.h>

#include "harness/golf_run.h"

namespace {

const std::string ChangeHeading = "   C H A N G E    R E C O R D S   ";

// From the menu through the entry screen to the look-up of a key name.
void LookUp(Terminal& term, const std::string& key) {
  term.Send("3");
  ASSERT_TRUE(term.WaitForText(2, 24, ChangeHeading)) << term.Screen();
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 7, " (1)     Key Name: ")) << term.Screen();
  // Does not wait for the outcome; the caller checks what the look-up shows.
  term.Send(KeyScript().Line(key));
}

TEST(ChangeRecords, ANewKeyNameIsSavedAndFoundInsteadOfTheOld) {
  const std::string file = ClubFile(3);
  const GolferRecord golfer = ClubGolfer(2);
  // The stored name is padded to 30 columns, and the padding is not typed.
  const std::string oldKey = TrimTrailingBlanks(golfer.KeyName);
  Terminal term(WithGolfDat(file));
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();

  ASSERT_NO_FATAL_FAILURE(LookUp(term, oldKey));
  ASSERT_TRUE(term.WaitForText(21, 7, "Press <S> to save this record as shown.")) << term.Screen();
  EXPECT_EQ(term.TextAt(5, 25, 30), golfer.KeyName);
  // Any wait for a save is avoided here: x instead of s leads on to the choice of what to change.
  term.Send("x");
  ASSERT_TRUE(term.WaitForText(22, 7, "Enter <6> to add scores:? ")) << term.Screen();
  term.Send(KeyScript().Line("1"));
  ASSERT_TRUE(term.WaitForText(22, 7, "(1) New Key Name: ")) << term.Screen();
  term.Send(KeyScript().Line("zz new name"));
  // The blanks after the name matter: the old key has 12 characters and the new one 11, so a last
  // digit left on the screen would be caught.
  ASSERT_TRUE(term.WaitForText(5, 25, "ZZ NEW NAME   ")) << term.Screen();
  ASSERT_TRUE(term.WaitForText(21, 7, "Press <S> to save this record as shown.")) << term.Screen();
  term.Send("s");
  ASSERT_TRUE(term.WaitForText(4, 25, "Press <Enter> to change records")) << term.Screen();

  // Written in place as record 2; the others untouched.
  GolferRecord changed = golfer;
  changed.KeyName = FitField("ZZ NEW NAME", 30);
  RecordBytes bytes = EncodeRecord(changed);
  std::string expected = file;
  // Record 2 starts at byte (2 - 1) x 212 = 212; replacing as many bytes as are put in keeps the
  // records after it in place.
  expected.replace(212, 212, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), expected);

  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(5, 7, " (1)     Key Name: ")) << term.Screen();
  term.Send(KeyScript().Line(oldKey));
  ASSERT_TRUE(term.WaitForText(22, 27, "     Key Name not found    ")) << term.Screen();
  // The blank dismisses the message, so that Esc is then taken by the entry screen.
  term.Send(" ");
  term.Send(KeyScript{keys::Esc});  // leaves the entry screen
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();

  // Typed in small letters, the name must still find the key that was stored in capitals.
  ASSERT_NO_FATAL_FAILURE(LookUp(term, "zz new name"));
  ASSERT_TRUE(term.WaitForText(21, 7, "Press <S> to save this record as shown.")) << term.Screen();
  // The last name was not changed, so it shows that the new key leads to the same golfer.
  EXPECT_EQ(term.TextAt(6, 25, 15), golfer.LastName);
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(term.WaitForText(4, 25, "Press <Enter> to change records")) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
  // Looking up and leaving without S must write nothing more.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), expected);
}

}  // namespace
