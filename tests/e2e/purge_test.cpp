// The purge through a real terminal: a golfer marked in browse leaves the file and the menu's
// count.

#include <gtest/gtest.h>

#include "harness/golf_run.h"
#include "harness/terminal_screen.h"

namespace {

TEST(Purge, AGolferMarkedInBrowseIsRemovedAndTheMenuCountsOneFewer) {
  std::string bytes = ClubFile(5);
  // The browse starts at the first key name in key order.
  int marked = 1;
  for (int n = 2; n <= 5; ++n) {
    if (ClubGolfer(n).KeyName < ClubGolfer(marked).KeyName) marked = n;
  }
  const std::string key = TrimTrailingBlanks(ClubGolfer(marked).KeyName);
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, 5)) << term.Screen();

  term.Send("2");
  ASSERT_TRUE(term.WaitForTextAnywhere("Browse through Records")) << term.Screen();
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForTextAnywhere("Record Number: 1 of 5")) << term.Screen();
  ASSERT_TRUE(term.WaitForTextAnywhere(key)) << term.Screen();
  term.Send("m");
  ASSERT_TRUE(term.WaitForTextAnywhere("Record is now marked for deletion")) << term.Screen();
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT"))[(marked - 1) * GolferRecordLength + 63], '*');
  term.Send(" ");
  ASSERT_TRUE(term.WaitForTextAnywhere("Press <ESC> to quit")) << term.Screen();
  term.Send(KeyScript{keys::Esc});
  ASSERT_TRUE(WaitForMenuCount(term, 5)) << term.Screen();

  term.Send("7");
  ASSERT_TRUE(term.WaitForText(5, 30, ">>> W A R N I N G <<<")) << term.Screen();
  term.Send(KeyScript{keys::Enter});
  ASSERT_TRUE(term.WaitForText(23, 27, "Press any key to continue...")) << term.Screen();
  EXPECT_TRUE(ScreenMatches(term, 8, R"(
    │              Putting 1 records in DELETED.DTA                        │    |
    │                                                                      │    |
    │              GOLF.DAT now contains 4 records                         │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │                                                                      │    |
    │               4 records have been sorted and indexed                 │    |
)"));
  term.Send(" ");
  ASSERT_TRUE(WaitForMenuCount(term, 4)) << term.Screen();

  std::string data = ReadFileBytes(term.FilePath("GOLF.DAT"));
  EXPECT_EQ(data.size(), 4u * GolferRecordLength);
  EXPECT_EQ(data.find(key), std::string::npos);
  std::string deleted = ReadFileBytes(term.FilePath("DELETED.DTA"));
  const std::string last = TrimTrailingBlanks(ClubGolfer(marked).LastName);
  EXPECT_EQ(deleted.rfind("\"" + key + "\",\"06-01-26\",\"" + last + "\",\"Pat\",\"*\",", 0), 0u)
      << deleted;
  EXPECT_EQ(deleted.find("\r\n"), deleted.size() - 2);

  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
}

}  // namespace
