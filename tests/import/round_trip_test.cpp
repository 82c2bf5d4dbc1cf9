// golf-export and back: its JSON gives the same GOLF.DAT byte for byte, its CSV the same records
// without the reserved bytes; and golf's write lock keeps an import out while golf runs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "export/run_export.h"
#include "import_run.h"
#include "records/run_lock.h"
#include "support/record_builders.h"
#include "text/cp437.h"
#include "text/text_rules.h"

namespace {

std::string Export(const std::string& option, const std::string& path) {
  std::string program = "golf-export";
  std::string opt = option;
  std::string file = path;
  char* argv[] = {program.data(), opt.data(), file.data(), nullptr};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunExport(3, argv, out, err), 0) << err.str();
  return out.str();
}

// Golfers as golf stores them, with what could trip a round trip: code-page letters, a comma
// and quotes, a key led by a blank, texts a spreadsheet would run as formulas and such texts
// typed with an apostrophe in front, a mark, a count past 20, negative numbers, no scores,
// reserved bytes.
std::vector<GolferRecord> Club() {
  std::vector<Round> twenty;
  for (int k = 0; k < 20; ++k) twenty.push_back({int16_t(80 + k), int16_t(70 + k % 3)});
  std::vector<GolferRecord> club = {
      MakeGolfer(Utf8ToCp437("MüLLER, \"HANS\""), "1.2.26", Utf8ToCp437("Müller"),
                 Utf8ToCp437("Hans"), {{90, 72}, {85, 70}}, 15),
      MakeGolfer(" LEADING", "=1+2", "-Minus", "@at", {{-5, 72}}, -74),
      MakeGolfer("TWENTY", "", "Núñez", "", twenty, 13),
      MakeGolfer("NOBODY", "", "", "", {}, 0),
      MakeGolfer("'QUOTED", "'-1", "''=x", "'@y", {}, 0),
  };
  club[0].Mark = '*';
  club[2].TotalScores = 35;
  for (size_t i = 0; i < 64; ++i) club[1].Reserved[i] = uint8_t(i * 37);
  club[3].Reserved[10] = 0xFF;
  return club;
}

TEST(RoundTrip, JsonGivesTheSameFileByteForByte) {
  TempFolder folder;
  WriteBytes("club.dat", DataFileBytes(Club()));
  const std::string json = Export("--json", "club.dat");
  EXPECT_NE(json.find("\"Reserved\": \"00254a6f"), std::string::npos);
  ImportRun run = Import({"-"}, json);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "golf-import: 5 golfers added, 0 replaced; GOLF.DAT now holds 5\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), FileBytes("club.dat"));
}

TEST(RoundTrip, CsvGivesTheSameRecordsWithoutTheirReservedBytes) {
  TempFolder folder;
  WriteBytes("club.dat", DataFileBytes(Club()));
  WriteText("club.csv", Export("--csv", "club.dat"));
  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  std::vector<GolferRecord> expected = Club();
  for (GolferRecord& record : expected) record.Reserved = {};
  // A sheet's cells lose their blanks at either end, the key's leading blank too.
  expected[1].KeyName = FitField("LEADING", 30);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(expected));
}

TEST(RoundTrip, AnImportIsRefusedWhileGolfHoldsTheFolderAndWritesNothing) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("club.csv", "KeyName\nNEW\n");
  RunLock golf;  // the lock golf takes at start-up and holds for its whole run
  ASSERT_EQ(AcquireRunLock(golf), std::nullopt);
  ASSERT_GE(golf.Fd, 0);

  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "golf-import: GOLF.DAT in this folder is in use by another copy of golf. Nothing was "
            "imported; run golf-import again once golf has ended.\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  // A dry run is refused the same way, the lock only looked at.
  ImportRun dry = Import({"--dry-run", "club.csv"});
  EXPECT_EQ(dry.Status, 1);
  EXPECT_EQ(dry.Err, run.Err);
  EXPECT_EQ(dry.Out, run.Out);  // no "would be added" for a run the lock refuses
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  // One that would change nothing is refused too, not let through beside golf.
  WriteText("same.csv", "KeyName\nNOBODY\n");
  for (const char* mode : {"--update", "--replace"}) {
    ImportRun same = Import({mode, "same.csv"});
    EXPECT_EQ(same.Status, 1) << mode;
    EXPECT_EQ(same.Err, run.Err) << mode;
  }

  ReleaseRunLock(golf);
  EXPECT_EQ(Import({"club.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT").size(), (Club().size() + 1) * GolferRecordLength);
}

// Any reader may hold a read lock on GOLF.DAT; the refusal then sends the user to that program,
// not to a golf that is not running.
TEST(RoundTrip, AnImportIsRefusedWhileAnotherProgramHoldsAReadLock) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("club.csv", "KeyName\nNEW\n");
  int reader = open("GOLF.DAT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  struct flock shared {};
  shared.l_type = F_RDLCK;
  shared.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(reader, F_OFD_SETLK, &shared), 0);

  ImportRun run = Import({"club.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err,
            "golf-import: GOLF.DAT in this folder is in use by another program, which holds a "
            "read lock on it. Nothing was imported; run golf-import again once that program has "
            "ended.\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  ImportRun dry = Import({"--dry-run", "club.csv"});
  EXPECT_EQ(dry.Status, 1);
  EXPECT_EQ(dry.Err, run.Err);
  EXPECT_EQ(dry.Out, run.Out);
  close(reader);
}

// golf-import takes golf's lock while it writes: a second one is told it is golf-import that
// holds it, not a golf that is not running.
TEST(RoundTrip, ASecondImportIsToldThatGolfImportHoldsTheLock) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("club.csv", "KeyName\nNEW\n");
  int ready[2];
  int done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    // A process named as golf-import is, holding the lock as golf-import does while it writes.
    prctl(PR_SET_NAME, "golf-import");
    close(done[1]);
    RunLock lock;
    const bool taken = !AcquireRunLock(lock);
    char byte = taken ? 1 : 0;
    (void)!write(ready[1], &byte, 1);
    (void)!read(done[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  ImportRun run = Import({"club.csv"});
  // A posting is told the same, not to wait for a golf that is not running.
  WriteText("results.csv", "KeyName,Score,CourseRating,Date\nNOBODY,80,72,2026-06-01\n");
  ImportRun posting = Import({"--scores", "results.csv"});
  close(done[1]);
  waitpid(holder, nullptr, 0);
  const std::string inUse =
      "golf-import: GOLF.DAT in this folder is in use by golf-import (process " +
      std::to_string(holder) + "), which is writing golfers into it.";
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, inUse +
                         " Nothing was imported; run golf-import again once golf-import has "
                         "ended.\n");
  EXPECT_EQ(posting.Status, 1);
  EXPECT_EQ(posting.Err,
            inUse + " Nothing was posted; run golf-import again once golf-import has ended.\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
  for (int fd : {ready[0], ready[1], done[0]}) close(fd);
}

}  // namespace
