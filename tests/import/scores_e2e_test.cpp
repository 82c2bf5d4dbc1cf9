// The built golf-import --scores beside the built golf: refused while golf runs on the folder,
// posted once golf has ended.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "harness/golf_run.h"
#include "harness/vterm_harness.h"

namespace {

TEST(PostScoresEndToEnd, RefusedWhileGolfRunsThenPostedOnceGolfHasEnded) {
  const std::string bytes = ClubFile(3);
  Terminal golf(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(golf, 3)) << golf.Screen();
  std::ofstream(golf.FilePath("results.csv"))
      << "KeyName,Score,CourseRating\r\ngolfer 07919,80,72\r\n";

  TerminalOptions post;
  post.Folder = golf.Folder();
  post.Command = {GOLF_IMPORT_BINARY, "--scores", "results.csv"};
  // The dry run too, which only looks at the lock.
  for (bool dryRun : {false, true}) {
    TerminalOptions attempt = post;
    if (dryRun) attempt.Command.push_back("--dry-run");
    Terminal refused(attempt);
    ExitStatus status = refused.WaitForExit();
    EXPECT_TRUE(status.Exited);
    EXPECT_EQ(status.Code, 1) << dryRun;
    EXPECT_TRUE(refused.WaitForTextAnywhere("in use by another copy of golf", 0ms))
        << refused.Screen();
    EXPECT_TRUE(refused.WaitForTextAnywhere("Nothing was posted", 0ms)) << refused.Screen();
  }
  EXPECT_EQ(ReadFileBytes(golf.FilePath("GOLF.DAT")), bytes);
  golf.Send(KeyScript{keys::Esc});
  EXPECT_EQ(golf.WaitForExit().Code, 0);

  Terminal done(post);
  EXPECT_EQ(done.WaitForExit().Code, 0);
  EXPECT_TRUE(done.WaitForTextAnywhere("1 golfer, 1 round posted from results.csv", 0ms))
      << done.Screen();
}

}  // namespace
