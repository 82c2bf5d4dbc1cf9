// The built golf-import beside the built golf: refused while golf runs on the folder, and the
// golfers it brings in are on golf's menu once golf starts again.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness/golf_run.h"
#include "harness/vterm_harness.h"

namespace {

TEST(ImportEndToEnd, RefusedWhileGolfRunsThenTakenOnceGolfHasEnded) {
  const std::string bytes = ClubFile(3);
  Terminal golf(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(golf, 3)) << golf.Screen();
  std::ofstream(golf.FilePath("club.csv")) << "LastName;FirstName\r\nNew;Nora\r\n";

  TerminalOptions import;
  import.Folder = golf.Folder();
  import.Command = {GOLF_IMPORT_BINARY, "club.csv"};
  {
    Terminal refused(import);
    ExitStatus status = refused.WaitForExit();
    EXPECT_TRUE(status.Exited);
    EXPECT_EQ(status.Code, 1);
    EXPECT_TRUE(refused.WaitForTextAnywhere("in use by another copy of golf", 0ms))
        << refused.Screen();
  }
  EXPECT_EQ(ReadFileBytes(golf.FilePath("GOLF.DAT")), bytes);
  golf.Send(KeyScript{keys::Esc});
  EXPECT_EQ(golf.WaitForExit().Code, 0);

  {
    Terminal done(import);
    EXPECT_EQ(done.WaitForExit().Code, 0);
    EXPECT_TRUE(done.WaitForTextAnywhere("1 golfer added, 0 replaced; GOLF.DAT now holds 4", 0ms))
        << done.Screen();
  }
  TerminalOptions again;
  again.Folder = golf.Folder();
  Terminal golfAgain(again);
  EXPECT_TRUE(WaitForMenuCount(golfAgain, 4)) << golfAgain.Screen();
  golfAgain.Send(KeyScript{keys::Esc});
  EXPECT_EQ(golfAgain.WaitForExit().Code, 0);
}

}  // namespace
