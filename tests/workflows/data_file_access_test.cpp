// Across the programs: GOLF.DAT put back by a rename while golf runs, and who may use GOLF.DAT
// after golf-import and golf's purge have replaced it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import/import_run.h"
#include "purge/purge_marked_records.h"
#include "records/data_file.h"
#include "screens/filter_data.h"
#include "support/access_lists.h"
#include "support/as_user.h"
#include "support/scenario.h"
#include "support/scripted_device.h"

namespace fs = std::filesystem;

namespace {

const char* const Results = "KeyName,Score,CourseRating\r\nABLE AL,80,72\r\n";

std::vector<GolferRecord> Club() {
  GolferRecord dunn = MakeGolfer("DUNN DI", "04-05-26", "Dunn", "Di", {{101, 73}}, 27);
  dunn.Mark = '*';
  return {MakeGolfer("ABLE AL", "01-02-26", "Able", "Al", {{90, 72}}, 17), dunn};
}

// golf at its menu while a backup is put back as rsync or a restore does it (cp, then mv over
// GOLF.DAT); golf-import, which no longer meets golf's lock on the file renamed away, posts into
// the restored file. golf's purge then refuses, as its next write would: its copy of the old
// file would take the name over the posting.
TEST(RenamedOver, APostingIntoABackupPutBackWhileGolfRunsIsNotLostToGolfsPurge) {
  Scenario s;
  s.Seed(Club());
  ASSERT_EQ(AcquireRunLock(s.State.Lock), std::nullopt);
  const std::vector<uint8_t> before = s.DataBytes();
  WriteBytes("GOLF.TMP", before);
  fs::rename("GOLF.TMP", "GOLF.DAT");
  WriteText("results.csv", Results);
  ImportRun run = Import({"--scores", "results.csv"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<uint8_t> posted = FileBytes("GOLF.DAT");
  ASSERT_NE(posted, before);

  Queue(s.Device, {keys::Enter, " "});
  try {
    s.Run(FilterData);
    ADD_FAILURE() << "purged";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message, "GOLF.DAT was replaced by another program");
    EXPECT_EQ(failure.Place, "in FilterData GOLF.DAT");
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), posted);
  EXPECT_FALSE(fs::exists("DELETED.DTA"));
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  ReleaseRunLock(s.State.Lock);
}

// setfacl -m u:2002:rw on a 0600 GOLF.DAT: a posting and a purge each replace the file, which
// keeps the list with the owning group still without rights, and the files they make (the log
// of postings and its records, DELETED.DTA) have it too.
TEST(AccessList, AnAccessListOnGolfDatSurvivesAPostingAndAPurge) {
  const std::string list = "u::rw-,u:2002:rw-,g::---,m::rw-,o::---";
  Scenario s;
  s.Seed(Club());
  ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
  ASSERT_TRUE(GiveAccessList("GOLF.DAT", list));
  WriteText("results.csv", Results);
  ImportRun run = Import({"--scores", "results.csv"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(AccessListText("GOLF.DAT"), list);
  EXPECT_EQ(AccessListText("POSTED.LOG"), list);
  EXPECT_EQ(AccessListText("POSTED.REC"), list);

  // golf started again on the posted file, then the purge.
  CloseAllFiles(s.State.Files);
  s.State.Store = GolferStore{};
  OpenDataFile(s.State.Files, s.State.Store, "GOLF.DAT");
  BuildIndex(s.State.Files, s.State.Store, s.State.RecordBuffer);
  Queue(s.Device, {keys::Enter, " "});
  ASSERT_TRUE(s.Run(FilterData));
  ASSERT_EQ(s.State.Store.RecordCount, 1);
  EXPECT_EQ(AccessListText("GOLF.DAT"), list);
  EXPECT_EQ(AccessListText("DELETED.DTA"), list);
}

// A club's folder of a group (2770), GOLF.DAT 0660 of member A: A posts, making POSTED.LOG, then
// member B posts and purges, making DELETED.DTA, each with the umask 022 most users have. Each
// goes on with the files the other made, and B is told that GOLF.DAT is now B's.
TEST(GroupFolder, TwoMembersPostInTurnAndTheSecondPurges) {
  const uid_t a = 2001;
  const uid_t b = 2002;
  const gid_t club = 4321;
  TempFolder folder;
  ASSERT_EQ(chown(".", 0, club), 0);
  ASSERT_EQ(chmod(".", 02770), 0);
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  ASSERT_EQ(chown("GOLF.DAT", a, club), 0);
  ASSERT_EQ(chmod("GOLF.DAT", 0660), 0);
  WriteText("first.csv", Results);
  WriteText("second.csv", "KeyName,Score,CourseRating\r\nABLE AL,84,71\r\n");
  auto post = [](const char* sheet, const std::string& said) {
    umask(022);
    ImportRun run = Import({"--scores", sheet});
    if (run.Status != 0) std::fprintf(stderr, "%s", run.Err.c_str());
    return run.Status != 0 ? 1 : run.Err.find(said) == std::string::npos ? 2 : 0;
  };
  EXPECT_EQ(AsUser(a, a, {club}, [&] { return post("first.csv", "1 golfer, 1 round posted"); }), 0);
  EXPECT_EQ(AsUser(b, b, {club},
                   [&] {
                     return post("second.csv",
                                 "golf-import: GOLF.DAT now belongs to uid 2002, who replaced it, "
                                 "not to its owner uid 2001 (only the superuser can give a file "
                                 "away); its mode 0660 and group gid 4321 were kept.\n");
                   }),
            0);
  EXPECT_EQ(AsUser(b, b, {club},
                   [] {
                     umask(022);
                     FileTable files;
                     GolferStore store;
                     GolferRecord record;
                     RunLock lock;
                     try {
                       if (AcquireRunLock(lock)) return 1;
                       OpenDataFile(files, store, "GOLF.DAT");
                       BuildIndex(files, store, record);
                       PurgeMarkedRecords(files, lock, store, record, [](const PurgeProgress&) {});
                       CloseAllFiles(files);
                     } catch (const Failure& failure) {
                       std::fprintf(stderr, "%s %s\n", failure.Message.c_str(),
                                    failure.Place.c_str());
                       return 2;
                     }
                     return 0;
                   }),
            0);
  for (const char* name : {"GOLF.DAT", "POSTED.LOG", "POSTED.REC", "DELETED.DTA"}) {
    struct stat info {};
    ASSERT_EQ(lstat(name, &info), 0) << name;
    EXPECT_EQ(info.st_mode & 07777, 0660u) << name;
    EXPECT_EQ(info.st_gid, club) << name;
  }
}

}  // namespace
