#pragma once

// What the crash tests of the purge, the import and the posting check alike: the access a
// replaced GOLF.DAT keeps, and each file call of a run failing in turn.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "support/access_lists.h"
#include "support/file_faults.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

// With foreign, GOLF.DAT is of another owner (uid 1234, group 4321; the tests run as the
// superuser) with an access list for one more user (setfacl -m u:2002:rw), the owning group
// without rights: the new file keeps that, and the newFile a crash leaves is never open to more.
inline const std::string ForeignList = "u::rw-,u:2002:rw-,g::---,m::rw-,o::---";

inline void CheckForeignAccess(bool foreign, const char* newFile) {
  if (!foreign) return;
  struct stat info {};
  ASSERT_EQ(lstat("GOLF.DAT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0660u);  // the access list's mask
  EXPECT_EQ(AccessListText("GOLF.DAT"), ForeignList);
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 4321u);
  if (lstat(newFile, &info) == 0 && (info.st_mode & 077) != 0) {
    EXPECT_EQ(AccessListText(newFile), ForeignList);
  }
}

// Each of the run's calls file calls failing in turn with EIO, the folder set up before each:
// GOLF.DAT is then the old club or the new one, whole; check is given the run's result and which.
template <typename SetUp, typename Run, typename Check>
void FailEachFileCall(long calls, const std::vector<GolferRecord>& oldClub,
                      const std::vector<GolferRecord>& newClub, SetUp setUp, Run run, Check check) {
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("failed at file call " + std::to_string(n));
    WriteBytes("GOLF.DAT", DataFileBytes(oldClub));
    setUp();
    ResetFileHooks();
    FileHooks.FailAtCall = n;
    FileHooks.FailError = EIO;
    const auto result = run();
    ResetFileHooks();
    const bool replaced = FileBytes("GOLF.DAT") == DataFileBytes(newClub);
    if (!replaced) {
      EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(oldClub));
    }
    check(result, replaced);
  }
}
