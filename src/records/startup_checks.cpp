#include "records/startup_checks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/data_file.h"
#include "records/golfer_record.h"

std::optional<std::string> AcquireRunLock(RunLock& lock) {
  // Close-on-exec, so that a print command started by the program does not hold the lock on.
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return std::string("golf cannot open this folder: ") + std::strerror(errno) + ".";
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return "GOLF.DAT in this folder is in use by another copy of golf.";
    // A file system without locks: the program runs as it would have without the check.
    return std::nullopt;
  }
  lock.Fd = fd;
  return std::nullopt;
}

void ReleaseRunLock(RunLock& lock) {
  if (lock.Fd >= 0) close(lock.Fd);
  lock.Fd = -1;
}

std::optional<std::string> CheckCapacity(const std::string& path) {
  struct stat info {};
  // A file that cannot be looked at is left to the open, which reports why.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  long long records = info.st_size / GolferRecordLength;
  if (records <= IndexCapacity) return std::nullopt;
  return path + " holds " + std::to_string(records) + " records; golf can keep at most " +
         std::to_string(IndexCapacity) + ". The file has not been changed.";
}
