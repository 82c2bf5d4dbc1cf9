#include "records/run_lock.h"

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

#include "support/file_faults.h"
#include "support/lock_message.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

size_t FilesInFolder() {
  return size_t(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
}

const std::string InUse = "GOLF.DAT in this folder is in use by another copy of golf.";

// This program's name as /proc keeps it (at most 15 characters).
std::string ProcessName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(RunLockTest, SecondHolderOfTheSameDataIsRefused) {
  TempFolder folder;
  RunLock first;
  ASSERT_EQ(AcquireRunLock(first), std::nullopt);
  EXPECT_NE(fcntl(first.Fd, F_GETFD) & FD_CLOEXEC, 0);
  // The lock needs the file, so a missing one is created, empty; no lock file is made.
  EXPECT_EQ(fs::file_size("GOLF.DAT"), 0u);
  EXPECT_EQ(FilesInFolder(), 1u);

  // A lock taken through another open of the file stands for another copy of the program.
  RunLock second;
  EXPECT_EQ(LockMessage(AcquireRunLock(second)), InUse);
  EXPECT_EQ(second.Fd, -1);

  ReleaseRunLock(first);
  EXPECT_EQ(AcquireRunLock(second), std::nullopt);
  ReleaseRunLock(second);
}

// A second process that holds a lock of the given kind on GOLF.DAT until it is destroyed.
struct ForeignLock {
  pid_t Child = -1;
  int Release = -1;  // closed to let the child go

  ForeignLock(int command, short type, int openFlags) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    Child = fork();
    if (Child == 0) {
      close(ready[0]);
      close(release[1]);
      int fd = open("GOLF.DAT", openFlags);
      struct flock whole {};
      whole.l_type = type;
      whole.l_whence = SEEK_SET;
      char ok = fd >= 0 && fcntl(fd, command, &whole) == 0 ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      char end;
      while (read(release[0], &end, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    Release = release[1];
    char ok = 'n';
    if (read(ready[0], &ok, 1) != 1 || ok != 'y') ADD_FAILURE() << "the child took no lock";
    close(ready[0]);
  }
  ~ForeignLock() {
    close(Release);
    int status = 0;
    if (Child > 0) waitpid(Child, &status, 0);
  }
};

TEST(RunLockTest, AnyLockHeldByAnotherProgramKeepsGolfOut) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", {1, 2, 3});
  // A read lock is all that someone who may only read the file can hold; golf never runs past
  // it, since a second copy of golf would then get in as well.
  std::string name = ProcessName();
  struct Case {
    const char* What;
    int Command;
    short Type;
    int Flags;
    bool NamesProcess;
    std::string Refusal;  // the part before a process's number
    LockRefusalKind Kind;
  };
  const std::string ByProgram = "GOLF.DAT in this folder is in use by another program";
  for (const Case& c : std::vector<Case>{
           {"open-description read lock", F_OFD_SETLK, F_RDLCK, O_RDONLY, false,
            ByProgram + ", which holds a read lock on it.", LockRefusalKind::HeldByOther},
           {"open-description write lock", F_OFD_SETLK, F_WRLCK, O_RDWR, false, InUse,
            LockRefusalKind::HeldByGolfOrImport},
           {"process read lock", F_SETLK, F_RDLCK, O_RDONLY, true, ByProgram + ": process ",
            LockRefusalKind::HeldByOther},
           {"process write lock", F_SETLK, F_WRLCK, O_RDWR, true, ByProgram + ": process ",
            LockRefusalKind::HeldByOther}}) {
    ForeignLock holder(c.Command, c.Type, c.Flags);
    std::string expected = c.Refusal;
    if (c.NamesProcess) {
      expected += std::to_string(holder.Child) + " (" + name + ") holds " +
                  (c.Type == F_RDLCK ? "a read lock" : "a lock") + " on it.";
    }
    // A second copy and a third are refused alike.
    for (int copy = 2; copy <= 3; ++copy) {
      RunLock lock;
      std::optional<LockRefusal> refusal = AcquireRunLock(lock);
      EXPECT_EQ(LockMessage(refusal).value_or("(started)"), expected) << c.What;
      // The import tells the user to wait for golf or for that program by this.
      EXPECT_EQ(refusal.value_or(LockRefusal{}).Kind, c.Kind) << c.What;
      EXPECT_EQ(lock.Fd, -1) << c.What;
      EXPECT_FALSE(lock.Unlocked) << c.What;
      ReleaseRunLock(lock);
    }
  }
  EXPECT_EQ(FileBytes("GOLF.DAT"), (std::vector<uint8_t>{1, 2, 3}));
  // With the other program gone, golf takes its lock.
  RunLock lock;
  EXPECT_EQ(AcquireRunLock(lock), std::nullopt);
  EXPECT_GE(lock.Fd, 0);
  EXPECT_EQ(UnlockedNotice(lock), std::nullopt);
  ReleaseRunLock(lock);
}

TEST(RunLockTest, OnlyAFileSystemThatCannotLockRunsWithoutTheLockAndSaysSo) {
  TempFolder folder;
  struct Case {
    int Error;
    bool Runs;
  };
  for (const Case& c :
       std::vector<Case>{{ENOLCK, true}, {EOPNOTSUPP, true}, {EINVAL, false}, {EBADF, false}}) {
    FailNextCall(FileCallKind::Lock, c.Error);
    RunLock lock;
    std::optional<LockRefusal> refusal = AcquireRunLock(lock);
    ResetFileHooks();
    EXPECT_EQ(lock.Fd, -1) << c.Error;
    if (c.Runs) {
      EXPECT_EQ(LockMessage(refusal), std::nullopt) << c.Error;
      EXPECT_TRUE(lock.Unlocked);
      EXPECT_EQ(UnlockedNotice(lock).value_or(""),
                "GOLF.DAT was not locked: its file system cannot lock files, so nothing kept a "
                "second copy of golf away from it during this run.");
    } else {
      EXPECT_EQ(LockMessage(refusal).value_or(""), std::string("golf cannot lock GOLF.DAT: ") +
                                                       std::strerror(c.Error) +
                                                       ". The file has not been changed.");
      EXPECT_EQ(refusal.value_or(LockRefusal{LockRefusalKind::HeldByGolfOrImport, "", ""}).Kind,
                LockRefusalKind::CannotLock);
      EXPECT_FALSE(lock.Unlocked);
    }
    ReleaseRunLock(lock);
  }
}

TEST(RunLockTest, TheLockGoesWithTheDataToAFileThatReplacesIt) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", {1});
  RunLock lock;
  ASSERT_EQ(AcquireRunLock(lock), std::nullopt);
  int replacement = open("GOLFFILT.DAT", O_RDWR | O_CREAT | O_EXCL, 0666);
  ASSERT_GE(replacement, 0);
  ASSERT_EQ(MoveRunLock(lock, replacement), std::nullopt);
  close(replacement);

  // Before the rename the old file still holds the name and its lock; after it, the new one.
  RunLock other;
  EXPECT_EQ(LockMessage(AcquireRunLock(other)), InUse);
  fs::rename("GOLFFILT.DAT", "GOLF.DAT");
  EXPECT_EQ(LockMessage(AcquireRunLock(other)), InUse);
  ReleasePreviousLock(lock);
  EXPECT_EQ(lock.Previous, -1);
  EXPECT_EQ(LockMessage(AcquireRunLock(other)), InUse);

  ReleaseRunLock(lock);
  EXPECT_EQ(AcquireRunLock(other), std::nullopt);
  ReleaseRunLock(other);

  // A run without the lock stays without it.
  RunLock none;
  int fd = open("GOLF.DAT", O_RDWR);
  EXPECT_EQ(MoveRunLock(none, fd), std::nullopt);
  EXPECT_EQ(none.Fd, -1);
  close(fd);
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

// A GOLF.DAT made for the lock counts only once its name is on the disk: a folder sync that fails
// then refuses the start, and one left to the release is reported there.
TEST(RunLockTest, AFolderSyncThatFailsForAGolfDatMadeNewIsSaid) {
  TempFolder folder;
  FailNextCall(FileCallKind::Sync, EIO);
  RunLock lock;
  std::optional<LockRefusal> refusal = AcquireRunLock(lock);
  ResetFileHooks();
  EXPECT_EQ(refusal.value_or(LockRefusal{}).Kind, LockRefusalKind::CannotLock);
  EXPECT_EQ(LockMessage(refusal),
            "golf cannot keep the name of the GOLF.DAT it made: Input/output error.");
  EXPECT_EQ(lock.Fd, -1);
  ReleaseRunLock(lock);
  fs::remove("GOLF.DAT");

  RunLock later;
  ASSERT_EQ(AcquireRunLock(later, NameSync::WithFolder), std::nullopt);
  EXPECT_TRUE(later.NameUnsynced);
  FailNextCall(FileCallKind::Sync, EIO);
  EXPECT_EQ(ReleaseRunLock(later), EIO);
  ResetFileHooks();
}

// Another program renames a file over GOLF.DAT between golf's open and its lock (a restore, a
// sync client): the lock taken on the file renamed away would keep nobody from the one under the
// name, so the lock is taken again, on the file the name leads to.
TEST(RunLockTest, AFileRenamedOverTheDataBetweenTheOpenAndTheLockIsTheOneLocked) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", {1});
  bool renamed = false;
  FileHooks.BeforeLock = [&] {
    if (renamed) return;
    renamed = true;
    WriteBytes("RESTORE.TMP", {2});
    fs::rename("RESTORE.TMP", "GOLF.DAT");
  };
  RunLock lock;
  EXPECT_EQ(AcquireRunLock(lock), std::nullopt);
  ResetFileHooks();
  EXPECT_TRUE(renamed);
  struct stat locked {};
  ASSERT_EQ(fstat(lock.Fd, &locked), 0);
  struct stat named {};
  ASSERT_EQ(lstat("GOLF.DAT", &named), 0);
  EXPECT_EQ(locked.st_ino, named.st_ino);
  EXPECT_EQ(LockedFileNamed(lock), 0);
  // So a second copy of golf, or golf-import, is kept away from the file under the name.
  RunLock second;
  EXPECT_EQ(LockMessage(AcquireRunLock(second)), InUse);
  ReleaseRunLock(lock);
}

}  // namespace

// Whichever of its calls after the open fails, the lock is taken, or refused, or the run goes on
// saying it is not locked: never a run that believes itself locked with no lock held. (An open
// that fails is left to the open of the data file, which says why.)
TEST(RunLockTest, EveryFailedCallLeavesTheLockTakenOrSaidNotTo) {
  TempFolder folder;
  std::ofstream("GOLF.DAT") << "";
  long calls = 0;
  {
    ResetFileHooks();
    RunLock lock;
    ASSERT_EQ(LockMessage(AcquireRunLock(lock)), std::nullopt);
    calls = FileHooks.Calls;
    ReleaseRunLock(lock);
  }
  for (long call = 2; call <= calls; ++call) {
    ResetFileHooks();
    FileHooks.FailAtCall = call;
    FileHooks.FailError = EIO;
    RunLock lock;
    const std::optional<LockRefusal> refusal = AcquireRunLock(lock);
    ResetFileHooks();
    EXPECT_TRUE(refusal || lock.Fd >= 0 || lock.Unlocked) << "call " << call;
    ReleaseRunLock(lock);
  }
}
