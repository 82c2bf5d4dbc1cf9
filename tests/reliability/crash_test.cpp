// The process ends at each file call of a session in turn, as a kill or a power cut would end
// it; the next start must find every step either not done or done, each record whole, and no
// journal left.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "reliability/session.h"
#include "support/temp_folder.h"

namespace {

struct CrashMode {
  const char* Name;
  bool TearWrite;  // a write the crash falls on is cut in half (a kill in mid-write)
  PowerLoss Loss;  // what a power cut loses of what was not synced
};

void PrintTo(const CrashMode& mode, std::ostream* out) {
  *out << mode.Name;
}

class CrashTest : public testing::TestWithParam<CrashMode> {};

// Runs the session in a child that ends at the given file call (0: never); its exit status.
int RunChild(long crashAt, const CrashMode& mode) {
  pid_t pid = fork();
  if (pid == 0) {
    ResetFileHooks();
    FileHooks.CrashAtCall = crashAt;
    FileHooks.TearCrashWrite = mode.TearWrite;
    FileHooks.PowerLossMode = mode.Loss;
    try {
      RunSession(StandardSession());
    } catch (...) {
      _exit(3);
    }
    // The power goes after the session: what it said was done must still be there.
    SimulatePowerLoss();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_P(CrashTest, EveryStepIsWholeBeforeOrAfterAndNoJournalIsLeft) {
  const CrashMode& mode = GetParam();
  TempFolder folder;
  SeedFolder();
  SessionTrace trace;
  ResetFileHooks();
  RunSession(StandardSession(), &trace);
  const std::vector<SessionStep> steps = StandardSession();
  const long calls = trace.CallsAfter.back();
  ASSERT_EQ(trace.CallsAfter.size(), steps.size() + 1);

  int lost = 0;
  // One past the last call: the power fails once the session is over.
  const long last = mode.Loss == PowerLoss::Off ? calls : calls + 1;
  for (long crashAt = 1; crashAt <= last; ++crashAt) {
    SeedFolder();
    int status = RunChild(crashAt <= calls ? crashAt : 0, mode);
    ASSERT_EQ(status, crashAt <= calls ? CrashExitStatus : 0) << "call " << crashAt;

    // The step the crash fell in: the first whose calls reach it (0 is start-up).
    size_t step =
        size_t(std::lower_bound(trace.CallsAfter.begin(), trace.CallsAfter.end(), crashAt) -
               trace.CallsAfter.begin());
    std::vector<std::vector<uint8_t>> allowed;
    if (step >= trace.CallsAfter.size()) {
      allowed = {WholeRecords(trace.DataAfter.back())};
    } else if (step == 0) {
      allowed = {WholeRecords(SessionSeed()), WholeRecords(trace.DataAfter[0])};
    } else {
      allowed = {WholeRecords(trace.DataAfter[step - 1]), WholeRecords(trace.DataAfter[step])};
    }

    std::vector<uint8_t> after;
    try {
      after = RestartAndRead();
    } catch (const Failure& failure) {
      ADD_FAILURE() << "call " << crashAt << ": " << failure.Message << " " << failure.Place;
      continue;
    }
    bool whole = std::find(allowed.begin(), allowed.end(), after) != allowed.end();
    if (!whole) ++lost;
    EXPECT_TRUE(whole) << mode.Name << ": crash at call " << crashAt << " during "
                       << (step == 0              ? "start-up"
                           : step <= steps.size() ? steps[step - 1].What
                                                  : "nothing");
    std::vector<std::string> names = FolderNames();
    EXPECT_EQ(names, std::vector<std::string>{"GOLF.DAT"}) << "call " << crashAt;
  }
  // The figure for the README.
  std::printf("crash points tried: %ld, steps lost or torn: %d\n", last, lost);
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashTest,
                         testing::Values(CrashMode{"Killed", false, PowerLoss::Off},
                                         CrashMode{"KilledInMidWrite", true, PowerLoss::Off},
                                         CrashMode{"PowerCut", false, PowerLoss::DropUnsynced},
                                         CrashMode{"PowerCutTearingTheLastWrite", false,
                                                   PowerLoss::TearLastWrite}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
