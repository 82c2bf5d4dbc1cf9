// The process ends at each file call of a session in turn, as a kill or a power cut would end
// it; the next start must find GOLF.DAT as the screen last showed it or as the next screen would
// have, each record whole, no purged golfer lost, and no journal left.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <tuple>

#include "reliability/session.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace {

struct CrashMode {
  const char* Name;
  bool TearWrite;  // a write the crash falls on is cut in half (a kill in mid-write)
  PowerLoss Loss;  // what a power cut loses of what was not synced
};

void PrintTo(const CrashMode& c, std::ostream* out) {
  *out << c.Name;
}

using CrashTest = SessionTest<CrashMode>;

// Runs the session in a child that ends at the given file call (0: never); its exit status.
int RunChild(const std::vector<SessionStep>& steps, long crashAt, const CrashMode& mode) {
  pid_t pid = fork();
  if (pid == 0) {
    ResetFileHooks();
    FileHooks.CrashAtCall = crashAt;
    FileHooks.TearCrashWrite = mode.TearWrite;
    FileHooks.PowerLossMode = mode.Loss;
    try {
      if (RunSession(steps)) _exit(3);
    } catch (...) {
      _exit(4);
    }
    // The power goes after the session: what it said was done must still be there.
    SimulatePowerLoss();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_P(CrashTest, EveryRecordIsAsShownBeforeOrAfterAndNothingIsLeftOver) {
  const CrashMode& mode = std::get<0>(GetParam());

  int lost = 0;
  int cutLines = 0;  // DELETED.DTA left with a line cut short
  // One past the last call: the power fails once the session is over.
  const long last = mode.Loss == PowerLoss::Off ? Calls : Calls + 1;
  for (long crashAt = 1; crashAt <= last; ++crashAt) {
    SeedFolder(Plan());
    int status = RunChild(Steps, crashAt <= Calls ? crashAt : 0, mode);
    ASSERT_EQ(status, crashAt <= Calls ? CrashExitStatus : 0) << "call " << crashAt;

    const Around around = PointsAround(Trace, crashAt);
    const size_t step = around.After ? around.After->Step : Steps.size();
    const std::string where = std::string(mode.Name) + ": crash at call " +
                              std::to_string(crashAt) + " during " +
                              (step == 0 ? "start-up" : Steps[step - 1].What);

    std::vector<uint8_t> after;
    try {
      after = RestartAndRead();
    } catch (const Failure& failure) {
      ADD_FAILURE() << where << ": " << failure.Message << " " << failure.Place;
      continue;
    }
    bool whole = after == around.Before->Data || (around.After && after == around.After->Data);
    if (!whole) ++lost;
    EXPECT_TRUE(whole) << where << ": " << after.size() / GolferRecordLength << " records";
    EXPECT_EQ(FolderBreaks(Trace, Steps, step, after), std::vector<std::string>{}) << where;
    // An append cut short leaves nothing behind it once golf has started again.
    EXPECT_EQ(FileBytes("GOLF.DAT").size() % GolferRecordLength, 0u) << where;
    std::vector<uint8_t> deleted = FileBytes("DELETED.DTA");
    if (!deleted.empty() && deleted.back() != '\n') ++cutLines;
  }
  // The figures for doc/reliability.md.
  std::printf("crash points tried: %ld, records lost or torn: %d, DELETED.DTA cut short: %d\n",
              last, lost, cutLines);
}

const CrashMode Modes[] = {
    {"Killed", false, PowerLoss::Off},
    {"KilledInMidWrite", true, PowerLoss::Off},
    {"PowerCut", false, PowerLoss::DropUnsynced},
    {"PowerCutInMidWrite", true, PowerLoss::DropUnsynced},
    {"PowerCutTearingTheLastWrite", false, PowerLoss::TearLastWrite},
    {"PowerCutKeepingTheSize", false, PowerLoss::KeepSizeLoseData},
};

INSTANTIATE_TEST_SUITE_P(Modes, CrashTest,
                         testing::Combine(testing::ValuesIn(Modes),
                                          testing::Values(&StandardPlan, &FirstRunPlan)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  std::get<1>(info.param)->Name;
                         });

}  // namespace
