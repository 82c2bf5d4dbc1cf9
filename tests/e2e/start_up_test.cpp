// Starting golf on a folder: the first frame, the record count and the refusals.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
  // A stray tail is an append never finished: cut off.
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), ClubFile(GetParam().Records));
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

// Another program holding a lock on GOLF.DAT: sleep(1), which holds it as long as it runs. The
// lock is taken before the exec and kept across it; the constructor returns once sleep runs, so
// that the system names it.
struct LockHolder {
  pid_t Child = -1;
  LockHolder(const std::string& path, int command, short type) {
    int exec[2];
    if (pipe2(exec, O_CLOEXEC) != 0) return;
    Child = fork();
    if (Child == 0) {
      int fd = open(path.c_str(), type == F_RDLCK ? O_RDONLY : O_RDWR);
      struct flock whole {};
      whole.l_type = type;
      whole.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, command, &whole) != 0) {
        (void)!write(exec[1], "n", 1);
        _exit(1);
      }
      execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
      (void)!write(exec[1], "n", 1);
      _exit(1);
    }
    close(exec[1]);
    char failed = 0;
    // The pipe closes at the exec; a byte means no lock was taken.
    if (Child < 0 || read(exec[0], &failed, 1) != 0) ADD_FAILURE() << "no lock was taken";
    close(exec[0]);
  }
  ~LockHolder() {
    if (Child <= 0) return;
    kill(Child, SIGKILL);
    waitpid(Child, nullptr, 0);
  }
};

TEST(StartUp, AReadLockHeldByAnotherProgramKeepsGolfOutWithAMessageOnStandardError) {
  // Anyone who may read GOLF.DAT can hold a read lock on it; golf never runs past one.
  struct Case {
    const char* What;
    int Command;
    short Type;
    bool NamesProcess;
  };
  const std::string byProgram = "golf: GOLF.DAT in this folder is in use by another program";
  for (const Case& c :
       std::vector<Case>{{"open-description read lock", F_OFD_SETLK, F_RDLCK, false},
                         {"process read lock", F_SETLK, F_RDLCK, true},
                         {"process write lock", F_SETLK, F_WRLCK, true}}) {
    const std::string bytes = ClubFile(3);
    std::string folder = MakeTempFolder();
    WriteFileBytes(folder + "/GOLF.DAT", bytes);
    {
      LockHolder holder(folder + "/GOLF.DAT", c.Command, c.Type);
      const char* kind = c.Type == F_RDLCK ? "a read lock" : "a lock";
      std::string expected = c.NamesProcess
                                 ? byProgram + ": process " + std::to_string(holder.Child) +
                                       " (sleep) holds " + kind + " on it.\n"
                                 : byProgram + ", which holds " + kind + " on it.\n";
      // In a terminal of its own, standard error apart: the message is all it writes, and the
      // terminal is never taken.
      TerminalOptions options;
      options.Folder = folder;
      options.Command = {"/bin/sh", "-c", "exec " + GolfBinary() + " 2> STDERR.TXT"};
      for (int copy = 1; copy <= 2; ++copy) {
        Terminal term(options);
        ExitStatus status = term.WaitForExit();
        EXPECT_TRUE(status.Exited) << c.What << term.Screen();
        EXPECT_EQ(status.Code, 1) << c.What;
        EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"), expected) << c.What;
        EXPECT_EQ(term.Output(), "") << c.What;
        EXPECT_FALSE(term.AltScreen()) << c.What;
      }
      EXPECT_EQ(ReadFileBytes(folder + "/GOLF.DAT"), bytes) << c.What;
    }
    // With the other program gone, golf starts.
    TerminalOptions options;
    options.Folder = folder;
    {
      Terminal term(options);
      EXPECT_TRUE(WaitForMenuCount(term, 3)) << c.What << term.Screen();
      term.Send(KeyScript{keys::Esc});
      EXPECT_EQ(term.WaitForExit().Code, 0) << c.What;
    }
    RemoveFolder(folder);
  }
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
