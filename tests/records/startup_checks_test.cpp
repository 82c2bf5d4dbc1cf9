#include "records/startup_checks.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace {

TEST(RunLockTest, SecondHolderOfTheSameFolderIsRefused) {
  TempFolder folder;
  RunLock first;
  ASSERT_EQ(AcquireRunLock(first), std::nullopt);
  EXPECT_NE(fcntl(first.Fd, F_GETFD) & FD_CLOEXEC, 0);

  // A lock taken through another open of the folder stands for another copy of the program.
  RunLock second;
  std::optional<std::string> refusal = AcquireRunLock(second);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal, "GOLF.DAT in this folder is in use by another copy of golf.");
  EXPECT_EQ(second.Fd, -1);

  // The data file can be replaced under the lock and no lock file is left in the folder.
  WriteBytes("GOLF.DAT", {1, 2, 3});
  std::filesystem::rename("GOLF.DAT", "GOLF.BAK");
  EXPECT_TRUE(AcquireRunLock(second).has_value());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);

  ReleaseRunLock(first);
  EXPECT_EQ(AcquireRunLock(second), std::nullopt);
  ReleaseRunLock(second);
}

TEST(RunLockTest, OtherFoldersAreNotLocked) {
  TempFolder one;
  RunLock first;
  ASSERT_EQ(AcquireRunLock(first), std::nullopt);
  TempFolder two;
  RunLock second;
  EXPECT_EQ(AcquireRunLock(second), std::nullopt);
  ReleaseRunLock(second);
  ReleaseRunLock(first);
}

TEST(CapacityTest, MoreThanAThousandRecordsIsRefusedAndTheFileLeftAlone) {
  TempFolder folder;
  std::vector<uint8_t> bytes(1001 * 212 + 5);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31);
  WriteBytes("GOLF.DAT", bytes);
  auto modified = std::filesystem::last_write_time("GOLF.DAT");

  std::optional<std::string> refusal = CheckCapacity("GOLF.DAT");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal,
            "GOLF.DAT holds 1001 records; golf can keep at most 1000. The file has not been "
            "changed.");
  EXPECT_EQ(FileBytes("GOLF.DAT"), bytes);
  EXPECT_EQ(std::filesystem::last_write_time("GOLF.DAT"), modified);
}

TEST(CapacityTest, AThousandWholeRecordsOrNoFilePass) {
  TempFolder folder;
  EXPECT_EQ(CheckCapacity("GOLF.DAT"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists("GOLF.DAT"));
  // The part of a record past the thousandth is not a record.
  WriteBytes("GOLF.DAT", std::vector<uint8_t>(1000 * 212 + 211));
  EXPECT_EQ(CheckCapacity("GOLF.DAT"), std::nullopt);
}

}  // namespace
