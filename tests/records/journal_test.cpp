/*
 * Exercises the journal that guards a rewrite in place of one GOLF.DAT record. A rewrite saves the
 * record's old image, and in the current format the new one too, in GOLF.JNL before it touches
 * GOLF.DAT, and removes the journal once the record is written. RecoverJournal is what a later
 * start runs: it puts the old image back if the journal is whole and fits the data file, and
 * otherwise leaves GOLF.DAT alone. The tests go from the encoded bytes, through rewrites that
 * succeed or are refused, to recovery after a crash at each file call. Files are built from seeds,
 * so an expected GOLF.DAT is written as a list of them.
 */
#include "records/journal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "records/data_file.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The bytes step by 3 and wrap at 256, so images of two different seeds differ at every position:
// byte 10 is 32 for seed 2 and 38 for seed 8. In a torn mix of two images each byte therefore
// shows which one it came from.
RecordBytes Image(uint8_t seed) {
  RecordBytes bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed + i * 3);
  return bytes;
}

// Records are 212 bytes with nothing between them, so in DataOf({1, 2, 3}) record 2 is Image(2) at
// bytes 212 to 423.
std::vector<uint8_t> DataOf(std::initializer_list<uint8_t> seeds) {
  std::vector<uint8_t> bytes;
  for (uint8_t seed : seeds) {
    RecordBytes record = Image(seed);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

// The entry has no new image, which makes EncodeJournal write the earlier, shorter format.
std::vector<uint8_t> JournalOf(int32_t recordNumber, uint8_t seed) {
  JournalBytes bytes = EncodeJournal(JournalEntry{recordNumber, Image(seed)});
  return {bytes.begin(), bytes.end()};
}

TEST(JournalTest, OnlyACompleteUndamagedJournalIsRead) {
  std::vector<uint8_t> good = JournalOf(7, 40);
  std::optional<JournalEntry> entry = ReadJournal(good.data(), good.size());
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->RecordNumber, 7);
  EXPECT_EQ(entry->OldImage, Image(40));

  struct Case {
    const char* What;
    std::vector<uint8_t> Bytes;
  };
  std::vector<Case> cases = {{"empty", {}},
                             {"cut short", {good.begin(), good.end() - 1}},
                             {"one byte more", good},
                             {"a byte of the image changed", good},
                             {"the checksum changed", good},
                             {"another file", good},
                             {"record 0", JournalOf(0, 40)},
                             {"beyond 16 bits", JournalOf(32768, 40)}};
  // These changes go by position in the list above, so a case inserted ahead of them would shift
  // the damage onto the wrong journal. The two record number cases stay undamaged: they are
  // complete journals refused for the number itself, 32768 being one past the largest signed
  // 16-bit value.
  cases[2].Bytes.push_back(0);
  cases[3].Bytes[100] ^= 0x10;
  cases[4].Bytes[227] ^= 0x01;
  cases[5].Bytes[0] = 'X';
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadJournal(c.Bytes.data(), c.Bytes.size()).has_value()) << c.What;
  }
}

struct RecoveryTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  // This body runs before the members are destroyed, so the files are closed while the folder
  // still exists. The hooks are shared by the whole process, and a fault left armed by a failed
  // test would strike the next one.
  ~RecoveryTest() override {
    CloseAllFiles(Files);
    ResetFileHooks();
  }
};

TEST_F(RecoveryTest, ACompleteJournalIsRolledBackAndEveryJournalRemoved) {
  const std::vector<uint8_t> data = DataOf({1, 2, 3});
  struct Case {
    const char* What;
    std::vector<uint8_t> Journal;
    std::vector<uint8_t> After;
  };
  std::vector<uint8_t> cut = JournalOf(2, 9);
  // At 150 bytes not even the 212-byte old image is whole.
  cut.resize(150);
  std::vector<uint8_t> damaged = JournalOf(2, 9);
  damaged[50] ^= 1;
  // Image(9) is in no record of the data, so finding it afterwards proves that it came out of the
  // journal.
  const std::vector<Case> cases = {
      {"complete", JournalOf(2, 9), DataOf({1, 9, 3})},
      {"the last record", JournalOf(3, 9), DataOf({1, 2, 9})},
      {"cut short", cut, data},
      {"damaged", damaged, data},
      {"empty", {}, data},
      {"beyond the file's records", JournalOf(4, 9), data},
  };
  for (const Case& c : cases) {
    WriteBytes("GOLF.DAT", data);
    WriteBytes("GOLF.JNL", c.Journal);
    RecoverJournal(Files);
    EXPECT_EQ(FileBytes("GOLF.DAT"), c.After) << c.What;
    EXPECT_FALSE(fs::exists("GOLF.JNL")) << c.What;
    // The table must come back empty on the paths that refuse the journal as well as after a
    // rollback.
    EXPECT_TRUE(Files.Open.empty()) << c.What;
  }

  // Nothing to do: nothing is touched or made.
  fs::remove("GOLF.DAT");
  RecoverJournal(Files);
  EXPECT_FALSE(fs::exists("GOLF.DAT"));
}

TEST_F(RecoveryTest, ARewriteInPlaceLeavesNoJournalAndOnlyItsRecordChanged) {
  WriteBytes("GOLF.DAT", DataOf({1, 2, 3}));
  // A leftover under the journal's name, longer than a journal, is not taken for this one.
  WriteBytes("GOLF.JNL", std::vector<uint8_t>(500, 0xAA));
  GolferStore store;
  OpenDataFile(Files, store, "GOLF.DAT");
  // Decoding and encoding again gives back the same bytes, even where the fields make no sense, so
  // the file can be compared with Image(8) itself.
  GolferRecord changed = DecodeRecord(Image(8));
  WriteRecord(Files, store, 2, changed);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 8, 3}));
  EXPECT_FALSE(fs::exists("GOLF.JNL"));

  // A journal that cannot be written stops the rewrite before it starts.
  FailNextCall(FileCallKind::Write, ENOSPC);
  try {
    WriteRecord(Files, store, 1, changed);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message, "Disk full");
    // The journal is the first thing a rewrite writes, so the armed fault strikes there and the
    // record in GOLF.DAT is not reached.
    EXPECT_EQ(failure.Place, "while writing GOLF.JNL");
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 8, 3}));
  EXPECT_FALSE(fs::exists("GOLF.JNL"));
}

// The record to be rewritten is read for the journal anyway; one that is not the record golf
// expects there is refused before the journal or the record is written.
TEST_F(RecoveryTest, ARewriteOverARecordNotTheOneExpectedWritesNothing) {
  struct Case {
    const char* What;
    // What the rewrite expects to find in the record; nullopt leaves that comparison out.
    std::optional<std::string> Key;
    std::optional<RecordBytes> Image;
  };
  const RecordBytes second = Image(2);
  const std::string key(second.begin(), second.begin() + 30);
  RecordBytes otherScores = second;
  // Byte 100 lies past the 30 bytes of the key, so the key still matches and only the comparison
  // of whole images can notice the change.
  otherScores[100] ^= 1;
  for (const Case& c : std::vector<Case>{{"another key", std::string(30, 'Q'), std::nullopt},
                                         {"the key, another image", key, otherScores}}) {
    WriteBytes("GOLF.DAT", DataOf({1, 2, 3}));
    GolferStore store;
    OpenDataFile(Files, store, "GOLF.DAT");
    try {
      RewriteRecord(Files, 2, Image(8), c.Key, c.Image);
      ADD_FAILURE() << c.What << ": written";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message, "GOLF.DAT was changed by another program") << c.What;
    }
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 2, 3})) << c.What;
    EXPECT_FALSE(fs::exists("GOLF.JNL")) << c.What;
    CloseAllFiles(Files);
  }
  WriteBytes("GOLF.DAT", DataOf({1, 2, 3}));
  GolferStore store;
  OpenDataFile(Files, store, "GOLF.DAT");
  // The same call with the key and image that really are there goes through, so the refusals above
  // come from the mismatch alone.
  RewriteRecord(Files, 2, Image(8), key, second);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 8, 3}));
}

TEST_F(RecoveryTest, ARewriteOfAFileReplacedMeanwhileLeavesNoJournalForTheNewOne) {
  WriteBytes("GOLF.DAT", DataOf({1, 2, 3}));
  GolferStore store;
  OpenDataFile(Files, store, "GOLF.DAT");
  WriteBytes("NEW.DAT", DataOf({4, 5, 6}));
  // Renaming puts another file under the name while the table still holds the old one open.
  // Writing the bytes straight to GOLF.DAT would keep the same file and test something else.
  fs::rename("NEW.DAT", "GOLF.DAT");
  try {
    WriteRecord(Files, store, 2, DecodeRecord(Image(8)));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message, "GOLF.DAT was replaced by another program");
    EXPECT_EQ(failure.Place, "while writing GOLF.DAT");
  }
  CloseAllFiles(Files);
  // A journal left here would put the old file's record into the new one at the next start.
  EXPECT_FALSE(fs::exists("GOLF.JNL"));
  RecoverJournal(Files);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({4, 5, 6}));
}

// The journal of the rewrite of record 2 of DataOf({1, 2, 3}) with Image(8).
std::vector<uint8_t> NewJournal(int32_t recordNumber = 2) {
  JournalBytes bytes = EncodeJournal(JournalEntry{recordNumber, Image(2), Image(8)});
  return {bytes.begin(), bytes.end()};
}

TEST(JournalTest, TheNewFormatCarriesBothImagesAndTheOldOneIsStillRead) {
  std::vector<uint8_t> current = NewJournal();
  ASSERT_EQ(current.size(), size_t(JournalLength));
  std::optional<JournalEntry> entry = ReadJournal(current.data(), current.size());
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->OldImage, Image(2));
  ASSERT_TRUE(entry->NewImage.has_value());
  EXPECT_EQ(*entry->NewImage, Image(8));
  current[300] ^= 1;  // in the new image
  // The checksum covers the new image too; damage there refuses the whole journal instead of
  // falling back to the old image.
  EXPECT_FALSE(ReadJournal(current.data(), current.size()).has_value());
  std::vector<uint8_t> old = JournalOf(2, 2);
  ASSERT_EQ(old.size(), size_t(OldJournalLength));
  entry = ReadJournal(old.data(), old.size());
  ASSERT_TRUE(entry.has_value());
  EXPECT_FALSE(entry->NewImage.has_value());
}

// What a cut write can leave of a record: old, new, or each sector of it old, new, or cut once
// between the two.
TEST(JournalTest, OnlyWhatTheJournalledWriteCanLeaveIsItsOwn) {
  const RecordBytes old = Image(2);
  const RecordBytes made = Image(8);
  JournalEntry entry{2, old, made};
  RecordBytes newThenOld = made;
  std::copy(old.begin() + 100, old.end(), newThenOld.begin() + 100);
  RecordBytes oldThenNew = old;
  std::copy(made.begin() + 50, made.end(), oldThenNew.begin() + 50);
  RecordBytes stranger = old;
  // The flipped byte is 59, while the old image has 196 there and the new one 202, so this write
  // cannot have left it.
  stranger[150] ^= 0xFF;
  // New up to byte 59, old from 60 to 119, new again from 120: two changes within the record.
  RecordBytes twoCuts = made;
  std::copy(old.begin() + 60, old.begin() + 120, twoCuts.begin() + 60);
  EXPECT_TRUE(WrittenByJournalledWrite(entry, Image(2), 212));
  EXPECT_TRUE(WrittenByJournalledWrite(entry, Image(8), 212));
  EXPECT_TRUE(WrittenByJournalledWrite(entry, newThenOld, 212));
  EXPECT_TRUE(WrittenByJournalledWrite(entry, oldThenNew, 212));
  EXPECT_FALSE(WrittenByJournalledWrite(entry, stranger, 212));
  EXPECT_FALSE(WrittenByJournalledWrite(entry, Image(9), 212));
  // Within one sector a write is cut once; across a boundary each sector goes its own way.
  EXPECT_FALSE(WrittenByJournalledWrite(entry, twoCuts, 212));
  // The last argument is the record's offset in the file. At 422 the sector boundary at 512 falls
  // on record byte 90, so the first sector changes once, at 60, and the second once, at 120. At
  // 212 the record lies within one sector, which then changes twice.
  EXPECT_TRUE(WrittenByJournalledWrite(entry, twoCuts, 512 - 90));
  // The earlier format cannot tell, and is trusted as before.
  EXPECT_TRUE(WrittenByJournalledWrite(JournalEntry{2, Image(2)}, Image(9), 212));
}

TEST_F(RecoveryTest, AJournalIsRolledBackOnlyIntoTheFileItsWriteWentTo) {
  const RecordBytes old = Image(2);
  RecordBytes cut = Image(8);
  std::copy(old.begin() + 106, old.end(), cut.begin() + 106);
  std::vector<uint8_t> cutFile = DataOf({1, 2, 3});
  std::copy(cut.begin(), cut.end(), cutFile.begin() + 212);
  // Record 3 (bytes 424 to 636) straddles the sector boundary at 512, its byte 88: each of its
  // two sectors was cut on its own.
  JournalBytes third = EncodeJournal(JournalEntry{3, Image(3), Image(8)});
  std::vector<uint8_t> straddling = DataOf({1, 2, 8});
  // Record 3 becomes new to byte 39, old to 87, new to 149 and old to the end, so each sector
  // holds new bytes followed by old ones.
  std::copy_n(Image(3).begin() + 40, 48, straddling.begin() + 424 + 40);
  std::copy_n(Image(3).begin() + 150, 62, straddling.begin() + 424 + 150);
  struct Case {
    const char* What;
    std::vector<uint8_t> Data;
    std::vector<uint8_t> Journal;
    // False means that GOLF.DAT stays as it was and the journal is renamed, with a notice
    // returned.
    bool RolledBack;
  };
  for (const Case& c : std::vector<Case>{
           {"its own file, the new record written", DataOf({1, 8, 3}), NewJournal(), true},
           {"its own file, the write cut", cutFile, NewJournal(), true},
           {"its own file, cut in both sectors of a record across 512",
            straddling,
            {third.begin(), third.end()},
            true},
           {"its own file, the old record still there", DataOf({1, 2, 3}), NewJournal(), true},
           {"a backup put back", DataOf({1, 5, 3}), NewJournal(), false},
           {"a backup too short for the record", DataOf({1}), NewJournal(), false},
           {"the earlier format, as before", DataOf({1, 5, 3}), JournalOf(2, 2), true}}) {
    WriteBytes("GOLF.DAT", c.Data);
    WriteBytes("GOLF.JNL", c.Journal);
    std::optional<std::string> notice = RecoverJournal(Files);
    EXPECT_TRUE(Files.Open.empty()) << c.What;
    EXPECT_FALSE(fs::exists("GOLF.JNL")) << c.What;
    if (c.RolledBack) {
      EXPECT_EQ(notice, std::nullopt) << c.What;
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 2, 3})) << c.What;
      EXPECT_FALSE(fs::exists("GOLF.JNL.STALE")) << c.What;
    } else {
      EXPECT_EQ(notice.value_or(""),
                "GOLF.JNL does not belong to GOLF.DAT as it is now (the file was replaced or "
                "changed since the journal was written); GOLF.DAT was left as it is and the "
                "journal kept as GOLF.JNL.STALE.")
          << c.What;
      EXPECT_EQ(FileBytes("GOLF.DAT"), c.Data) << c.What;
      EXPECT_EQ(FileBytes("GOLF.JNL.STALE"), c.Journal) << c.What;
      // Left in place, it would fail the check in a later case that expects no stale journal.
      fs::remove("GOLF.JNL.STALE");
    }
  }
}

// A start cut off at any file call of its rollback, under a power cut too, leaves what the next
// start rolls back in full.
TEST(RecoveryCrashTest, EveryFileCallOfTheRollbackThenAStartAgain) {
  TempFolder folder;
  const RecordBytes old = Image(2);
  RecordBytes cut = Image(8);
  std::copy(old.begin() + 106, old.end(), cut.begin() + 106);
  std::vector<uint8_t> torn = DataOf({1, 2, 3});
  std::copy(cut.begin(), cut.end(), torn.begin() + 212);
  for (PowerLoss mode : {PowerLoss::Off, PowerLoss::DropUnsynced, PowerLoss::TearLastWrite}) {
    int crashes = 0;
    // Both files are laid out afresh for each n. The loop ends at the first n beyond the
    // rollback's last file call, when the child finishes without crashing.
    for (long n = 1;; ++n) {
      SCOPED_TRACE("crash at call " + std::to_string(n) + " of the rollback");
      WriteBytes("GOLF.DAT", torn);
      WriteBytes("GOLF.JNL", NewJournal());
      pid_t pid = fork();
      if (pid == 0) {
        FileTable files;
        ResetFileHooks();
        // Set after the fork, the hooks change the child's copy alone, and the parent's own
        // recovery below runs without faults.
        FileHooks.PowerLossMode = mode;
        FileHooks.TearCrashWrite = mode == PowerLoss::TearLastWrite;
        FileHooks.CrashAtCall = n;
        try {
          RecoverJournal(files);
        } catch (...) {
          // _exit skips destructors, so the child does not clean up the folder the parent still
          // uses. Status 1 fails the assertion below, which keeps an exception from passing as a
          // crash.
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << status;
      const bool finished = WEXITSTATUS(status) == 0;
      ASSERT_TRUE(finished || WEXITSTATUS(status) == CrashExitStatus) << WEXITSTATUS(status);
      FileTable files;
      EXPECT_EQ(RecoverJournal(files), std::nullopt);
      // If the journal were removed before the old record was safely in GOLF.DAT, a crash between
      // the two would leave the torn record with nothing to mend it, and this would fail.
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataOf({1, 2, 3}));
      EXPECT_FALSE(fs::exists("GOLF.JNL"));
      EXPECT_FALSE(fs::exists("GOLF.JNL.STALE"));
      if (finished) break;
      ++crashes;
    }
    // Guards against a loop that passes because the crashes did not happen: a child that finished
    // at n = 1 would leave the count at 0.
    EXPECT_GE(crashes, 8);
  }
}

}  // namespace
