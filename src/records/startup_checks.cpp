#include "records/startup_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_calls.h"
#include "records/data_file.h"
#include "records/golfer_record.h"

RunLock ProgramLock;

namespace {

const char* const Unchanged = " The file has not been changed.";

// What is wrong with a data file that is there, or nothing.
std::optional<std::string> Misfit(const std::string& path, const struct stat& info) {
  const char* kind = nullptr;
  if (S_ISLNK(info.st_mode)) {
    kind = "a symbolic link";
  } else if (S_ISDIR(info.st_mode)) {
    kind = "a folder";
  } else if (S_ISFIFO(info.st_mode)) {
    kind = "a FIFO";
  } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    kind = "a device";
  } else if (!S_ISREG(info.st_mode)) {
    kind = "a socket";
  }
  if (kind) return path + " is " + kind + ", not an ordinary file of this folder." + Unchanged;
  if (info.st_nlink > 1) {
    return path + " has " + std::to_string(info.st_nlink) +
           " links; golf keeps its data only in a file of one name, so that no other copy of "
           "golf can write it." +
           Unchanged;
  }
  return std::nullopt;
}

void SyncFolder() {
  int fd = SysOpen(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SysSync(fd);
  SysClose(fd);
}

// GOLF.DAT opened for writing, created new when missing, never through a link; -1 with errno.
int OpenData(const char* name) {
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = SysOpen(name, flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = SysOpen(name, flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      SyncFolder();
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// 0, or the errno of a lock that could not be taken.
int LockWhole(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  while (SysLock(fd, F_OFD_SETLK, &whole) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool HeldElsewhere(int error) {
  return error == EAGAIN || error == EACCES;
}

// The type of a lock that keeps the write lock away: F_WRLCK from another copy of golf, F_RDLCK
// from a program that only reads, F_UNLCK when it has gone meanwhile.
short BlockingLock(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (SysLock(fd, F_OFD_GETLK, &whole) != 0) return F_WRLCK;
  return whole.l_type;
}

std::string InUse() {
  return "GOLF.DAT in this folder is in use by another copy of golf.";
}

void Close(int& fd) {
  if (fd >= 0) SysClose(fd);
  fd = -1;
}

}  // namespace

std::optional<std::string> CheckDataFile(const std::string& path) {
  struct stat info {};
  // A file that cannot be looked at is left to the open, which reports why.
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  return Misfit(path, info);
}

std::optional<std::string> AcquireRunLock(RunLock& lock) {
  const char* const name = "GOLF.DAT";
  // A purge may give the name to a new file between the open and the lock: then again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = OpenData(name);
    if (fd < 0) {
      // A link or a folder is refused as the check refuses it; no rights to write the data are
      // left to the open of the data file, which reports them.
      return CheckDataFile(name);
    }
    struct stat info {};
    if (SysFstat(fd, &info) != 0) {
      SysClose(fd);
      return std::nullopt;
    }
    if (auto misfit = Misfit(name, info)) {
      SysClose(fd);
      return misfit;
    }
    if (int error = LockWhole(fd)) {
      short blocking = HeldElsewhere(error) ? BlockingLock(fd) : F_UNLCK;
      SysClose(fd);
      if (blocking == F_WRLCK) return InUse();
      if (blocking == F_UNLCK && HeldElsewhere(error)) continue;
      // A file system without locks, or a read lock (never golf's: anyone who may read the file
      // can take one) that must not keep the secretary out: the program runs without the lock.
      return std::nullopt;
    }
    struct stat named {};
    if (SysLstat(name, &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
      lock.Fd = fd;
      return std::nullopt;
    }
    SysClose(fd);
  }
  return InUse();
}

void ReleaseRunLock(RunLock& lock) {
  Close(lock.Fd);
  Close(lock.Previous);
}

std::optional<std::string> MoveRunLock(RunLock& lock, int fd) {
  if (lock.Fd < 0) return std::nullopt;
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return std::string("golf cannot lock the new data file: ") + std::strerror(errno);
  if (int error = LockWhole(copy)) {
    SysClose(copy);
    if (HeldElsewhere(error)) return InUse();
    return std::string("golf cannot lock the new data file: ") + std::strerror(error);
  }
  Close(lock.Previous);
  lock.Previous = lock.Fd;
  lock.Fd = copy;
  return std::nullopt;
}

void ReleasePreviousLock(RunLock& lock) {
  Close(lock.Previous);
}

std::optional<std::string> CheckCapacity(const std::string& path) {
  struct stat info {};
  // A file that cannot be looked at is left to the open, which reports why.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  long long records = info.st_size / GolferRecordLength;
  if (records <= IndexCapacity) return std::nullopt;
  return path + " holds " + std::to_string(records) + " records; golf can keep at most " +
         std::to_string(IndexCapacity) + "." + Unchanged;
}
