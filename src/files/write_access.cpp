/*
 * Tries the opens a write would need and puts only access errors into words; any other failure
 * counts as no refusal.
 */
#include "files/write_access.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "files/file_calls.h"
#include "files/owned_fd.h"

namespace {

bool IsAccessError(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

}  // namespace

std::optional<std::string> FileWriteRefused(const char* name) {
  // Without O_CREAT or O_TRUNC, a missing file stays missing and an existing one keeps its bytes.
  OwnedFd fd(SysOpen(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0), CloseBy::Seam);
  if (fd.Fd >= 0 || !IsAccessError(errno)) return std::nullopt;
  return std::string(name) + " cannot be written (" + std::strerror(errno) + ")";
}

std::optional<std::string> FolderWriteRefused() {
  // A file without a name goes when it is closed: nothing is left in the folder.
  OwnedFd fd(SysOpen(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600), CloseBy::Seam);
  // EOPNOTSUPP, from a file system without O_TMPFILE, is no access error and gives nothing.
  if (fd.Fd >= 0 || !IsAccessError(errno)) return std::nullopt;
  return std::string("no file can be made in this folder (") + std::strerror(errno) + ")";
}
