/*
 * Checks that golf refuses a data file it must not use before it changes anything. Each kind of
 * GOLF.DAT is made in a fresh folder and shown first to CheckDataFile, then to AcquireRunLock, and
 * both must give the same words. The capacity tests call CheckCapacity on files just above and
 * just at the limit.
 */
#include "records/startup_checks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "records/run_lock.h"
#include "support/file_faults.h"
#include "support/lock_message.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFileCheckTest, OnlyAnOrdinaryFileOfOneNameIsTaken) {
  const std::string tail = ", not an ordinary file of this folder. The file has not been changed.";
  TempFolder folder;
  WriteBytes("ELSEWHERE.DAT", {7, 7});
  struct Case {
    const char* What;
    // A plain function pointer, so the lambdas below can capture nothing and name their files
    // relative to the current folder.
    void (*Make)();
    std::string Refusal;  // empty: taken
  };
  const std::vector<Case> cases = {
      {"missing", [] {}, ""},
      {"ordinary", [] { WriteBytes("GOLF.DAT", {1}); }, ""},
      {"link", [] { fs::create_symlink("ELSEWHERE.DAT", "GOLF.DAT"); },
       "GOLF.DAT is a symbolic link" + tail},
      {"dangling link", [] { fs::create_symlink("NOWHERE.DAT", "GOLF.DAT"); },
       "GOLF.DAT is a symbolic link" + tail},
      {"folder", [] { fs::create_directory("GOLF.DAT"); }, "GOLF.DAT is a folder" + tail},
      {"fifo", [] { mkfifo("GOLF.DAT", 0666); }, "GOLF.DAT is a FIFO" + tail},
      // The null device, where this user may make one.
      {"device", [] { mknod("GOLF.DAT", S_IFCHR | 0666, makedev(1, 3)); },
       "GOLF.DAT is a device" + tail},
      {"hard link", [] { fs::create_hard_link("ELSEWHERE.DAT", "GOLF.DAT"); },
       "GOLF.DAT has 2 links; golf keeps its data only in a file of one name, so that no other "
       "copy of golf can write it. The file has not been changed."},
  };
  for (const Case& c : cases) {
    c.Make();
    // Making a device node usually needs privilege; where mknod fails there is no file, and the
    // case would look like "missing".
    if (std::string(c.What) == "device" && !fs::exists("GOLF.DAT")) continue;
    std::optional<std::string> refusal = CheckDataFile("GOLF.DAT");
    EXPECT_EQ(refusal.value_or(""), c.Refusal) << c.What;
    // The lock, which opens the file, refuses the same and follows no link.
    RunLock lock;
    std::optional<LockRefusal> locked = AcquireRunLock(lock);
    EXPECT_EQ(LockMessage(locked).value_or(""), c.Refusal) << c.What;
    if (locked) {
      EXPECT_EQ(locked->Kind, LockRefusalKind::NotOrdinary) << c.What;
    }
    ReleaseRunLock(lock);
    // The lock creates a missing GOLF.DAT, so even the first case leaves one. Removing a link
    // leaves its target, which the later cases and the checks below need.
    fs::remove("GOLF.DAT");
  }
  EXPECT_EQ(FileBytes("ELSEWHERE.DAT"), (std::vector<uint8_t>{7, 7}));
  // An open with O_CREAT that followed the dangling link would have created this file.
  EXPECT_FALSE(fs::exists("NOWHERE.DAT"));
}

TEST(CapacityTest, MoreThanAThousandRecordsIsRefusedAndTheFileLeftAlone) {
  TempFolder folder;
  // 212217 bytes: 1001 whole records of 212 and 5 bytes over, which the message does not count.
  std::vector<uint8_t> bytes(1001 * 212 + 5);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31);
  WriteBytes("GOLF.DAT", bytes);
  // The time also shows a rewrite with the same bytes.
  auto modified = fs::last_write_time("GOLF.DAT");

  std::optional<std::string> refusal = CheckCapacity("GOLF.DAT");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal,
            "GOLF.DAT holds 1001 records; golf can keep at most 1000. The file has not been "
            "changed.");
  EXPECT_EQ(FileBytes("GOLF.DAT"), bytes);
  EXPECT_EQ(fs::last_write_time("GOLF.DAT"), modified);
}

TEST(CapacityTest, AThousandWholeRecordsOrNoFilePass) {
  TempFolder folder;
  EXPECT_EQ(CheckCapacity("GOLF.DAT"), std::nullopt);
  EXPECT_FALSE(fs::exists("GOLF.DAT"));
  // The part of a record past the thousandth is not a record.
  WriteBytes("GOLF.DAT", std::vector<uint8_t>(1000 * 212 + 211));
  // 212211 bytes / 212 gives 1000, remainder 211; one more byte would complete record 1001.
  EXPECT_EQ(CheckCapacity("GOLF.DAT"), std::nullopt);
}

}  // namespace
