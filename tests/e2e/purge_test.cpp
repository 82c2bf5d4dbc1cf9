// The purge through a real terminal: a marked golfer leaves the file and the menu's count.

#include <gtest/gtest.h>

#include "harness/golf_run.h"

namespace {

TEST(Purge, AMarkedGolferIsRemovedAndTheMenuCountsOneFewer) {
  std::string bytes = ClubFile(5);
  const int marked = 3;
  bytes[(marked - 1) * GolferRecordLength + 63] = '*';
  const std::string key = TrimTrailingBlanks(ClubGolfer(marked).KeyName);
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, 5)) << term.Screen();

  term.Send("7");
  ASSERT_TRUE(term.WaitForText(5, 30, ">>> W A R N I N G <<<")) << term.Screen();
  term.Send(Keys::Enter);
  ASSERT_TRUE(term.WaitForText(23, 27, "Press any key to continue...")) << term.Screen();
  EXPECT_EQ(term.TextAt(8, 20, 32), "Putting 1 records in DELETED.DTA");
  EXPECT_EQ(term.TextAt(10, 20, 31), "GOLF.DAT now contains 4 records");
  EXPECT_EQ(term.TextAt(16, 20, 39), " 4 records have been sorted and indexed");
  term.Send(" ");
  ASSERT_TRUE(WaitForMenuCount(term, 4)) << term.Screen();

  std::string data = ReadFileBytes(term.FilePath("GOLF.DAT"));
  EXPECT_EQ(data.size(), 4u * GolferRecordLength);
  EXPECT_EQ(data.find(key), std::string::npos);
  std::string deleted = ReadFileBytes(term.FilePath("DELETED.DTA"));
  EXPECT_EQ(deleted.rfind("\"" + key + "\",\"06-01-26\",\"Member 3\",\"Pat\",\"*\",", 0), 0u)
      << deleted;
  EXPECT_EQ(deleted.find("\r\n"), deleted.size() - 2);

  term.Send(Keys::Esc);
  EXPECT_EQ(term.WaitForExit().Code, 0);
}

}  // namespace
