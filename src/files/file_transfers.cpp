// The transfers every part of the file layer makes: whole reads and writes, the sync, the size,
// and the undo of a failed write.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "files/file_calls.h"
#include "files/file_layer.h"

namespace file_layer {

int WriteAll(int fd, const uint8_t* bytes, size_t count, off_t offset, bool append) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = append ? SysAppend(fd, bytes + done, count - done)
                       : SysWrite(fd, bytes + done, count - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += size_t(n);
  }
  return 0;
}

int ReadAll(int fd, uint8_t* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = SysRead(fd, bytes + done, count - done, offset + off_t(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  std::fill(bytes + done, bytes + count, uint8_t(0));
  return 0;
}

int DataSync(int fd) {
  while (SysSync(fd) != 0) {
    if (errno == EINTR) continue;
    // Devices and pipes cannot sync; what was written has gone to them.
    if (errno == EINVAL || errno == EROFS) return 0;
    return errno;
  }
  return 0;
}

off_t SizeOf(int fd) {
  struct stat info {};
  if (SysFstat(fd, &info) != 0) return -1;
  return S_ISREG(info.st_mode) ? info.st_size : 0;
}

bool Restore(int fd, off_t oldSize, off_t offset, const std::vector<uint8_t>& before) {
  bool restored = before.empty() || WriteAll(fd, before.data(), before.size(), offset, false) == 0;
  off_t size = SizeOf(fd);
  if (size < 0) {
    restored = false;
  } else if (size > oldSize) {
    while (SysTruncate(fd, oldSize) != 0) {
      if (errno == EINTR) continue;
      restored = false;
      break;
    }
  }
  return DataSync(fd) == 0 && restored;
}

}  // namespace file_layer
