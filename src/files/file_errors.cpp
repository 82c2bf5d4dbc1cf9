// The file layer's messages: what the console says for a failed call and where it failed.

#include <sys/stat.h>

#include <cerrno>

#include "files/file_calls.h"
#include "files/file_layer.h"

namespace file_layer {

namespace {

bool FolderExists(const std::string& path) {
  struct stat info {};
  return SysStat(FolderOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string Place(const char* operation, const std::string& name) {
  return std::string("in ") + operation + " " + name;
}

std::string NameErrorMessage(int error, const std::string& path) {
  if (error == ENOENT && !FolderExists(path)) return "Path not found";
  return FileErrorMessage(error);
}

std::string TransferErrorMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
    case EIO:
      return FileErrorMessage(error);
    default:
      return "Device I/O error";
  }
}

}  // namespace file_layer

std::string FileErrorMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    case ENOENT:
      return "File not found";
    case ENOTDIR:
      return "Path not found";
    case EEXIST:
    case ENOTEMPTY:
      return "File already exists";
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case EIO:
      return "Device I/O error";
    default:
      return "Path/File access error";
  }
}
