// Another program puts a file under the name GOLF.DAT at each file call of a session in turn, as
// a restore, rsync or a sync client does (a copy renamed over it, or the file renamed aside and
// another put there): golf never writes over the file put there, nor takes its records for its
// own, and says so at its next write; the next start finds that file whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <tuple>

#include "reliability/session.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Restore {
  const char* Name;
  bool Aside;  // the open file renamed aside first, else a copy renamed over it
};

void PrintTo(const Restore& r, std::ostream* out) {
  *out << r.Name;
}

using RenamedOverTest = SessionTest<Restore>;

TEST_P(RenamedOverTest, AFilePutUnderTheNameDuringARunIsNeverWrittenOver) {
  const Restore& restore = std::get<0>(GetParam());
  // An older backup: the club as the session found it.
  const std::vector<uint8_t> backup = SessionSeed();
  // The call of the purge's rename: from then on, until it opens GOLF.DAT again, the purge
  // reads whatever file the name leads to, as a start does.
  long purgeRename = 0;
  SeedFolder(Plan());
  ResetFileHooks();
  FileHooks.AfterRename = [&] {
    const Around around = PointsAround(Trace, FileHooks.Calls);
    if (around.After && Steps[around.After->Step - 1].Purge) purgeRename = FileHooks.Calls;
  };
  ASSERT_FALSE(RunSession(Steps));
  ResetFileHooks();
  ASSERT_NE(purgeRename, 0);

  int refused = 0;
  int overwritten = 0;
  for (long n = 1; n <= Calls; ++n) {
    const Around around = PointsAround(Trace, n);
    const size_t step = around.After ? around.After->Step : Steps.size();
    // Start-up opens whatever file the name leads to.
    if (step == 0) continue;
    const std::string where = std::string(restore.Name) + " at call " + std::to_string(n) +
                              " during " + Steps[step - 1].What;
    SeedFolder(Plan());
    ResetFileHooks();
    FileHooks.ActAtCall = n;
    FileHooks.Act = [&] {
      if (restore.Aside) fs::rename("GOLF.DAT", "ASIDE.DAT");
      WriteBytes("GOLF.TMP", backup);
      fs::rename("GOLF.TMP", "GOLF.DAT");
    };
    std::optional<ShownFailure> shown;
    try {
      shown = RunSession(Steps);
    } catch (const std::exception& e) {
      ADD_FAILURE() << where << ": " << e.what();
    }
    ResetFileHooks();
    if (shown) {
      ++refused;
      const std::string& message = shown->What.Message;
      EXPECT_TRUE(message == "GOLF.DAT was replaced by another program" ||
                  message == "File removed or replaced")
          << where << ": " << message << " " << shown->What.Place;
    }
    // Only the purge's rename, once made, and what the purge then reads afresh.
    if (FileBytes("GOLF.DAT") != backup) {
      ++overwritten;
      EXPECT_TRUE(Steps[step - 1].Purge && n >= purgeRename) << where << ": written over";
    }
    try {
      RestartAndRead();
    } catch (const Failure& failure) {
      ADD_FAILURE() << where << ": the next start: " << failure.Message << " " << failure.Place;
    }
    fs::remove("ASIDE.DAT");
  }
  EXPECT_GE(refused, 20);
  // The figures for doc/reliability.md.
  std::printf(
      "%s: moments tried: %ld, refused at the next write: %d, read afresh after the purge's "
      "rename: %d\n",
      restore.Name, Calls, refused, overwritten);
}

const Restore Restores[] = {
    {"ACopyRenamedOver", false},
    {"RenamedAsideAndAnotherPutThere", true},
};

INSTANTIATE_TEST_SUITE_P(Restores, RenamedOverTest,
                         testing::Combine(testing::ValuesIn(Restores),
                                          testing::Values(&StandardPlan)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name);
                         });

}  // namespace
