// Who may use the files golf and the tools make beside GOLF.DAT: the same users as GOLF.DAT, no
// more (the tests run as the superuser, who may give files any owner and group).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files.h"
#include "support/access_lists.h"
#include "support/as_user.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct stat StatOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(lstat(name.c_str(), &info), 0) << name;
  return info;
}

// The ways a file is made: a log appended to, a record file (a journal).
void MakeBoth(FileTable& files) {
  OpenAppendFile(files, "POSTED.LOG", 6);
  WriteFields(files, 6, {"a line"});
  OpenRecordFile(files, "GOLF.JNL", 4, 16);
  CloseAllFiles(files);
}

struct SharedAccessTest : testing::Test {
  TempFolder Folder;
  mode_t OldMask = umask(022);
  ~SharedAccessTest() override {
    umask(OldMask);
    ResetFileHooks();
  }
};

// Each file made takes GOLF.DAT's group and its read and write bits, whatever the umask: never
// more (0600 stays 0600), never less (a group that may write GOLF.DAT may append the log too).
TEST_F(SharedAccessTest, AFileMadeTakesTheDataFilesModeAndGroup) {
  struct Case {
    mode_t Data;
    mode_t Made;
  };
  for (const Case& c : std::vector<Case>{{0600, 0600},
                                         {0640, 0640},
                                         {0660, 0660},
                                         {0666, 0666},
                                         {02770, 0660},  // no program, no set-id
                                         {0604, 0604}}) {
    SCOPED_TRACE("GOLF.DAT " + std::to_string(c.Data));
    WriteBytes("GOLF.DAT", {1});
    ASSERT_EQ(chown("GOLF.DAT", 1234, 4321), 0);
    ASSERT_EQ(chmod("GOLF.DAT", c.Data), 0);
    FileTable files;
    files.AccessModel = "GOLF.DAT";
    MakeBoth(files);
    for (const char* name : {"POSTED.LOG", "GOLF.JNL"}) {
      struct stat info = StatOf(name);
      EXPECT_EQ(info.st_mode & 07777, c.Made) << name;
      EXPECT_EQ(info.st_gid, 4321u) << name;
      EXPECT_EQ(info.st_uid, geteuid()) << name;
    }
    // A file already there is left as it is.
    ASSERT_EQ(chmod("POSTED.LOG", 0644), 0);
    OpenAppendFile(files, "POSTED.LOG", 6);
    CloseAllFiles(files);
    EXPECT_EQ(StatOf("POSTED.LOG").st_mode & 07777, 0644u);
    for (const char* name : {"GOLF.DAT", "POSTED.LOG", "GOLF.JNL"}) fs::remove(name);
  }
  // With the model gone (removed meanwhile), its maker's alone.
  FileTable files;
  files.AccessModel = "GOLF.DAT";
  MakeBoth(files);
  EXPECT_EQ(StatOf("POSTED.LOG").st_mode & 07777, 0600u);
}

// GOLF.DAT 0600 with an access list for one more user: the files made have the same list, and
// the owning group still no rights.
TEST_F(SharedAccessTest, AFileMadeTakesTheDataFilesAccessList) {
  WriteBytes("GOLF.DAT", {1});
  ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
  ASSERT_TRUE(GiveAccessList("GOLF.DAT", "u::rw-,u:2002:rw-,g::---,m::rw-,o::---"));
  FileTable files;
  files.AccessModel = "GOLF.DAT";
  MakeBoth(files);
  for (const char* name : {"POSTED.LOG", "GOLF.JNL"}) {
    EXPECT_EQ(AccessListText(name), "u::rw-,u:2002:rw-,g::---,m::rw-,o::---") << name;
  }
  // One that may also run it: a file that only holds data is nobody's program.
  fs::remove("POSTED.LOG");
  ASSERT_TRUE(GiveAccessList("GOLF.DAT", "u::rwx,u:2002:rwx,g::---,m::rwx,o::---"));
  OpenAppendFile(files, "POSTED.LOG", 6);
  CloseAllFiles(files);
  EXPECT_EQ(AccessListText("POSTED.LOG"), "u::rw-,u:2002:rw-,g::---,m::rw-,o::---");
}

// A made file that cannot take the model's access is not left behind, more open than the model.
TEST_F(SharedAccessTest, AFileThatCannotTakeTheAccessIsNotMade) {
  WriteBytes("GOLF.DAT", {1});
  // A model of a group of its own and a mode a file made for its maker alone (0600) is not.
  const gid_t club = 4321;
  if (chown("GOLF.DAT", uid_t(-1), club) != 0) GTEST_SKIP() << "only the superuser gives a group";
  ASSERT_EQ(chmod("GOLF.DAT", 0640), 0);
  FileTable files;
  files.AccessModel = "GOLF.DAT";
  umask(0);
  for (long n = 1;; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    FileHooks.FailAtCall = FileHooks.Calls + n;
    FileHooks.FailError = EIO;
    bool failed = false;
    try {
      OpenAppendFile(files, "POSTED.LOG", 6);
    } catch (const Failure&) {
      failed = true;
    }
    ResetFileHooks();
    CloseAllFiles(files);
    if (fs::exists("POSTED.LOG")) {
      EXPECT_EQ(StatOf("POSTED.LOG").st_mode & 07777, 0640u);
      EXPECT_EQ(StatOf("POSTED.LOG").st_gid, club);
    }
    if (!failed) break;
    fs::remove("POSTED.LOG");
  }
}

// A club's folder of a group (2770), GOLF.DAT 0660 of member A: A posts, making POSTED.LOG, then
// member B posts into it, each with the umask 022 most users have.
TEST_F(SharedAccessTest, InAGroupFolderEachMemberAppendsToTheFilesAnotherMade) {
  const uid_t a = 2001;
  const uid_t b = 2002;
  const gid_t club = 4321;
  ASSERT_EQ(chown(".", 0, club), 0);
  ASSERT_EQ(chmod(".", 02770), 0);
  WriteBytes("GOLF.DAT", {1});
  ASSERT_EQ(chown("GOLF.DAT", a, club), 0);
  ASSERT_EQ(chmod("GOLF.DAT", 0660), 0);
  for (uid_t member : {a, b}) {
    SCOPED_TRACE("uid " + std::to_string(member));
    int status = AsUser(member, member, {club}, [] {
      umask(022);
      FileTable files;
      files.AccessModel = "GOLF.DAT";
      try {
        OpenAppendFile(files, "POSTED.LOG", 6);
        WriteFields(files, 6, {"posted"});
        OpenAppendFile(files, "DELETED.DTA", 3);
        WriteFields(files, 3, {"purged"});
        CloseAllFiles(files);
      } catch (const Failure& failure) {
        std::fprintf(stderr, "%s %s\n", failure.Message.c_str(), failure.Place.c_str());
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(status, 0);
  }
  for (const char* name : {"POSTED.LOG", "DELETED.DTA"}) {
    struct stat info = StatOf(name);
    EXPECT_EQ(info.st_mode & 07777, 0660u) << name;
    EXPECT_EQ(info.st_gid, club) << name;
    EXPECT_EQ(info.st_uid, a) << name;
  }
  const std::string twice = "posted\r\nposted\r\n";
  EXPECT_EQ(FileBytes("POSTED.LOG"), std::vector<uint8_t>(twice.begin(), twice.end()));
}

}  // namespace
