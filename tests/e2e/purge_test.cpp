// The purge through a real terminal: a golfer marked in browse leaves the file and the menu's
// count.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A club's folder shared by a group: GOLF.DAT 0660 of the club's account (uid 1234) and group
// (4321), purged by another member (uid 5555; setpriv, of util-linux, which every Debian system
// has, runs golf as that user). The new file keeps the mode and the group, so the club's account
// can still write it, and golf says on standard error as it ends that the owner is now the member.
TEST(Purge, AMemberOfTheClubGroupPurgesAndTheGroupKeepsTheFile) {
  std::string bytes = ClubFile(3);
  bytes[63] = '*';
  std::string folder = MakeTempFolder();
  ASSERT_EQ(chown(folder.c_str(), 0, 4321), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
  const std::string data = folder + "/GOLF.DAT";
  WriteFileBytes(data, bytes);
  ASSERT_EQ(chown(data.c_str(), 1234, 4321), 0);
  ASSERT_EQ(chmod(data.c_str(), 0660), 0);
  TerminalOptions options;
  options.Folder = folder;
  options.Command = {
      "/bin/sh", "-c",
      "exec setpriv --reuid=5555 --regid=5555 --groups=4321 " + GolfBinary() + " 2> STDERR.TXT"};
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
    term.Send("7");
    ASSERT_TRUE(term.WaitForText(5, 30, ">>> W A R N I N G <<<")) << term.Screen();
    term.Send(KeyScript{keys::Enter});
    ASSERT_TRUE(term.WaitForText(23, 27, "Press any key to continue...")) << term.Screen();
    term.Send(" ");
    ASSERT_TRUE(WaitForMenuCount(term, 2)) << term.Screen();
    term.Send(KeyScript{keys::Esc});
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"),
            "golf: GOLF.DAT now belongs to uid 5555, who replaced it, not to its owner uid 1234 "
            "(only the superuser can give a file away); its mode 0660 and group gid 4321 were "
            "kept.\n");
  struct stat info {};
  ASSERT_EQ(stat(data.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);
  EXPECT_EQ(info.st_gid, 4321u);
  EXPECT_EQ(ReadFileBytes(data).size(), 2u * GolferRecordLength);
  // The club's account, of the club group, starts golf on it again.
  options.Command = {"/bin/sh", "-c",
                     "exec setpriv --reuid=1234 --regid=4321 --groups=4321 " + GolfBinary()};
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenuCount(term, 2)) << term.Screen();
    term.Send(KeyScript{keys::Esc});
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  RemoveFolder(folder);
}

}  // namespace
