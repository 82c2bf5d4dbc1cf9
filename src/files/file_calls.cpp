#include "files/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

int OpenCall(const char* path, int flags, mode_t mode) {
  return open(path, flags, mode);
}

ssize_t AppendCall(int fd, const void* bytes, size_t count) {
  return write(fd, bytes, count);
}

int SyncCall(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  return S_ISDIR(info.st_mode) ? fsync(fd) : fdatasync(fd);
}

int LockCall(int fd, int command, struct flock* lock) {
  return fcntl(fd, command, lock);
}

}  // namespace

constexpr FileCallTable SystemFileCalls = {OpenCall, pread,    pwrite, AppendCall, ftruncate,
                                           SyncCall, fstat,    lstat,  close,      rename,
                                           unlink,   LockCall, fchmod, fchown};

constinit FileCallTable FileCalls = SystemFileCalls;
