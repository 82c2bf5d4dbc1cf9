// Starting golf on a folder: the first frame, the record count and the refusals.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "harness/golf_run.h"

namespace {

std::string UtcDate(std::time_t when) {
  char text[16];
  std::tm parts{};
  gmtime_r(&when, &parts);
  std::strftime(text, sizeof text, "%m-%d-%y", &parts);
  return text;
}

TEST(StartUp, EmptyFolderShowsTheMenuFrameAndCreatesAnEmptyDataFile) {
  Terminal term;
  // On a timeout the rows below say what differs.
  bool complete = WaitForMenuCount(term, 0);

  std::vector<std::string> expected = MenuRows(0);
  for (int r = 1; r <= 20; ++r) {
    std::string row = r == 2 ? MaskClock(term.Row(r)) : term.Row(r);
    EXPECT_EQ(row, expected[r - 1]) << "row " << r;
  }
  for (int r = 21; r <= 25; ++r) EXPECT_EQ(term.Row(r), std::string(80, ' ')) << "row " << r;
  EXPECT_TRUE(complete) << term.Screen();

  std::string path = term.FilePath("GOLF.DAT");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ReadFileBytes(path).size(), 0u);
}

TEST(StartUp, TheClockShowsTodayAndRuns) {
  Terminal term;
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  std::time_t now = std::time(nullptr);
  std::string date = term.TextAt(2, 9, 8);
  // Around midnight the frame may have been drawn on the day before.
  EXPECT_TRUE(date == UtcDate(now) || date == UtcDate(now - 5)) << date;

  std::string time = term.TextAt(2, 65, 8);
  EXPECT_TRUE(std::regex_match(time, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
      << time;
  EXPECT_TRUE(term.WaitFor([&] { return term.TextAt(2, 65, 8) != time; }, 5s))
      << "the time stood at " << time;
}

struct CountCase {
  const char* Name;
  int Records;
  int StrayBytes;
};

class StartUpCount : public testing::TestWithParam<CountCase> {};

TEST_P(StartUpCount, RowFourCountsTheWholeRecords) {
  std::string bytes = ClubFile(GetParam().Records) + std::string(GetParam().StrayBytes, '\x5a');
  Terminal term(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(term, GetParam().Records)) << term.Screen();
  EXPECT_EQ(term.Row(4), MenuRows(GetParam().Records)[3]);
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpCount,
                         testing::Values(CountCase{"TwelveRecords", 12, 0},
                                         CountCase{"ThreeRecordsAndAStrayTail", 3, 100},
                                         CountCase{"AFullIndex", 1000, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StartUp, ASecondCopyOnTheSameFolderIsRefusedWhileTheFirstRuns) {
  std::string bytes = ClubFile(3);
  Terminal first(WithGolfDat(bytes));
  ASSERT_TRUE(WaitForMenuCount(first, 3)) << first.Screen();

  // Started as a user would, in a terminal of its own: refused before it takes that terminal.
  TerminalOptions options;
  options.Folder = first.Folder();
  {
    Terminal second(options);
    ExitStatus status = second.WaitForExit();
    EXPECT_TRUE(status.Exited);
    EXPECT_EQ(status.Code, 1);
    EXPECT_TRUE(second.WaitForTextAnywhere("in use", 0ms)) << second.Screen();
    EXPECT_FALSE(second.AltScreen());
  }

  EXPECT_TRUE(AtMenu(first)) << first.Screen();
  EXPECT_EQ(ReadFileBytes(first.FilePath("GOLF.DAT")), bytes);
  first.Send(KeyScript{keys::Esc});
  EXPECT_EQ(first.WaitForExit().Code, 0);
}

TEST(StartUp, AFileBeyondTheIndexIsRefusedAndLeftAsItWas) {
  std::string bytes = ClubFile(1001);
  Terminal term(WithGolfDat(bytes));
  ExitStatus status = term.WaitForExit(5s);
  EXPECT_TRUE(status.Exited) << term.Screen();
  EXPECT_NE(status.Code, 0);
  EXPECT_TRUE(term.WaitForTextAnywhere("1000", 0ms)) << term.Screen();
  EXPECT_FALSE(term.AltScreen());
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), bytes);
}

TEST(StartUp, ATerminalBelowEightyByTwentyFourWaitsForTheRightSize) {
  TerminalOptions small;
  small.Rows = 24;
  small.Cols = 79;
  Terminal term(small);
  ASSERT_TRUE(term.WaitForTextAnywhere("80 x 24")) << term.Screen();
  term.Resize(25, 80);
  EXPECT_TRUE(WaitForMenuCount(term, 0)) << term.Screen();
}

}  // namespace
