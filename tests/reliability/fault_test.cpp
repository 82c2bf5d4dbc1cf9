// Each file call of a session fails in turn: the failure is reported with the message of its
// error, and the data is as it was before the step that failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "reliability/session.h"
#include "support/temp_folder.h"

namespace {

struct FaultCase {
  const char* Name;
  int Error;
  const char* Message;
  bool DiskDies;  // every later call fails too, the undo included
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.Name;
}

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, EveryFailedCallIsReportedAndLeavesTheDataAsItWas) {
  const FaultCase& fault = GetParam();
  TempFolder folder;
  SeedFolder();
  SessionTrace trace;
  ResetFileHooks();
  RunSession(StandardSession(), &trace);
  const std::vector<SessionStep> steps = StandardSession();
  ASSERT_EQ(trace.CallsAfter.size(), steps.size() + 1);
  const long calls = trace.CallsAfter.back();

  int changed = 0;  // and not reported as such
  int notPutBack = 0;
  for (long failAt = 1; failAt <= calls; ++failAt) {
    SeedFolder();
    ResetFileHooks();
    FileHooks.FailAtCall = failAt;
    FileHooks.FailError = fault.Error;
    FileHooks.FailLaterCalls = fault.DiskDies;
    std::optional<Failure> failure;
    try {
      RunSession(steps);
    } catch (const Failure& f) {
      failure = f;
    }
    ResetFileHooks();
    size_t step =
        size_t(std::lower_bound(trace.CallsAfter.begin(), trace.CallsAfter.end(), failAt) -
               trace.CallsAfter.begin());
    const std::string where =
        "call " + std::to_string(failAt) + " in " + (step == 0 ? "start-up" : steps[step - 1].What);
    if (!failure) {
      ADD_FAILURE() << where << ": the failure was not reported";
      continue;
    }
    EXPECT_EQ(failure->Message, fault.Message) << where << ": " << failure->Place;
    const bool putBack = failure->Place.find("could not be put back") == std::string::npos;
    if (!putBack) ++notPutBack;
    EXPECT_TRUE(putBack || fault.DiskDies) << where << ": " << failure->Place;

    // As the next start finds it, with the journal rolled back.
    std::vector<uint8_t> before =
        WholeRecords(step == 0 ? SessionSeed() : trace.DataAfter[step - 1]);
    std::vector<uint8_t> after = RestartAndRead();
    if (after != before && putBack) ++changed;
    // Only a report that says so may leave the step done.
    if (putBack || step == 0) {
      EXPECT_EQ(after, before) << where << ": " << failure->Place;
    } else {
      EXPECT_TRUE(after == before || after == WholeRecords(trace.DataAfter[step]))
          << where << ": " << failure->Place;
    }
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"GOLF.DAT"}) << where;
  }
  if (fault.DiskDies) {
    EXPECT_GT(notPutBack, 0);
  }
  // The figures for the README.
  std::printf("faults injected: %ld, files left changed: %d, reported as not put back: %d\n", calls,
              changed, notPutBack);
}

INSTANTIATE_TEST_SUITE_P(Errors, FaultTest,
                         testing::Values(FaultCase{"IoError", EIO, "Device I/O error", false},
                                         FaultCase{"DiskFull", ENOSPC, "Disk full", false},
                                         FaultCase{"FileSizeLimit", EFBIG, "Disk full", false},
                                         FaultCase{"DiskDies", EIO, "Device I/O error", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
