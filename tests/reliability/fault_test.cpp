// Each file call of a session fails in turn: the failure report shows the message of its error
// with the files already closed, and the data is as the screen last showed it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <tuple>

#include "reliability/session.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace {

struct FaultCase {
  const char* Name;
  int Error;
  const char* Message;
  bool DiskDies;  // every later call fails too, the undo included
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.Name;
}

using FaultTest = SessionTest<FaultCase>;

TEST_P(FaultTest, EveryFailedCallIsReportedAndLeavesTheDataAsItWas) {
  const FaultCase& fault = std::get<0>(GetParam());

  int changed = 0;  // and not reported as such
  int notPutBack = 0;
  int purgesDone = 0;  // reported as failed after the purge had taken its place
  for (long failAt = 1; failAt <= Calls; ++failAt) {
    SeedFolder(Plan());
    ResetFileHooks();
    FileHooks.FailAtCall = failAt;
    FileHooks.FailError = fault.Error;
    FileHooks.FailLaterCalls = fault.DiskDies;
    std::optional<ShownFailure> failure = RunSession(Steps);
    ResetFileHooks();

    const Around around = PointsAround(Trace, failAt);
    const size_t step = around.After ? around.After->Step : Steps.size();
    const std::string where =
        "call " + std::to_string(failAt) + " in " + (step == 0 ? "start-up" : Steps[step - 1].What);
    if (!failure) {
      ADD_FAILURE() << where << ": the failure was not reported";
      continue;
    }
    const Failure& what = failure->What;
    const std::string line = what.Message + " " + what.Place;
    EXPECT_EQ(what.Message, fault.Message) << where << ": " << what.Place;
    EXPECT_EQ(failure->Status, 1) << where;
    EXPECT_NE(failure->Screen.find(line), std::string::npos) << where << ": " << line;
    EXPECT_NE(failure->Screen.find("Hit any key to return to system"), std::string::npos) << where;
    EXPECT_TRUE(failure->FilesClosedAtWait) << where;

    const bool putBack = what.Kind != FailureKind::NotPutBack;
    if (!putBack) ++notPutBack;
    EXPECT_TRUE(putBack || fault.DiskDies) << where << ": " << what.Place;

    // As the next start finds it, with the journal rolled back.
    std::vector<uint8_t> after = RestartAndRead();
    const std::vector<uint8_t>& before = around.Before->Data;
    // Once the purge has renamed its file into place, a later failure cannot undo it: the
    // report then says that the purge was done.
    if (step != 0 && Steps[step - 1].Purge && after == around.After->Data && after != before) {
      ++purgesDone;
      EXPECT_EQ(what.Kind, FailureKind::Done) << where << ": " << what.Place;
      continue;
    }
    if (after != before && putBack) ++changed;
    // Only a report that says so may leave the step done.
    if (putBack) {
      EXPECT_EQ(after, before) << where << ": " << line;
    } else {
      EXPECT_TRUE(after == before || (around.After && after == around.After->Data))
          << where << ": " << line;
    }
    EXPECT_EQ(FolderBreaks(Trace, Steps, step, after), std::vector<std::string>{}) << where;
  }
  if (fault.DiskDies) {
    EXPECT_GT(notPutBack, 0);
  }
  // The figures for doc/reliability.md.
  std::printf(
      "faults injected: %ld, files left changed: %d, reported as not put back: %d, purges done "
      "though reported failed: %d\n",
      Calls, changed, notPutBack, purgesDone);
}

const FaultCase Faults[] = {
    {"IoError", EIO, "Device I/O error", false},
    {"DiskFull", ENOSPC, "Disk full", false},
    {"FileSizeLimit", EFBIG, "Disk full", false},
    {"DiskDies", EIO, "Device I/O error", true},
};

INSTANTIATE_TEST_SUITE_P(Errors, FaultTest,
                         testing::Combine(testing::ValuesIn(Faults),
                                          testing::Values(&StandardPlan, &FirstRunPlan)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  std::get<1>(info.param)->Name;
                         });

}  // namespace
