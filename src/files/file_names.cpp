// Names: looking, renaming, removing and cutting back files by name, and the folder sync that
// makes a changed name last.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_calls.h"
#include "files/file_layer.h"
#include "files/owned_fd.h"

namespace file_layer {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace file_layer

using namespace file_layer;

int SyncFolder(const std::string& path) {
  // Closing a folder loses nothing.
  OwnedFd folder(SysOpen(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                 CloseBy::System);
  if (folder.Fd < 0) return errno;
  int error = 0;
  while (SysSync(folder.Fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync a folder keeps its names as best it can.
    if (errno != EINVAL) error = errno;
    break;
  }
  return error;
}

namespace {

// unlink(2) of a folder fails with EISDIR, which names no file error of its own.
std::string UnlinkErrorMessage(int error, const std::string& name) {
  return error == EISDIR ? "Path/File access error" : NameErrorMessage(error, name);
}

}  // namespace

namespace {

FileFacts FactsFrom(const struct stat& info) {
  return FileFacts{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_nlink),
                   int64_t(info.st_size), S_ISREG(info.st_mode), uint32_t(info.st_mode & 07777),
                   uint32_t(info.st_uid), uint32_t(info.st_gid)};
}

}  // namespace

FileFacts FactsOfOpenFile(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileFacts");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileFacts", file.Name));
  }
  return FactsFrom(info);
}

std::optional<FileFacts> FactsOfFile(const std::string& name) {
  struct stat info {};
  if (SysLstat(name.c_str(), &info) == 0) return FactsFrom(info);
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  Fail(TransferErrorMessage(errno), Place("FileFacts", name));
}

std::vector<uint8_t> ReadFileBefore(const std::string& name, int64_t end, size_t count) {
  const std::string place = Place("ReadFile", name);
  // Closing a file only read loses nothing: not a file call that can fail.
  OwnedFd file(SysOpen(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
               CloseBy::System);
  if (file.Fd < 0) Fail(NameErrorMessage(errno, name), place);
  int64_t from = std::max<int64_t>(0, end - int64_t(count));
  std::vector<uint8_t> bytes(size_t(std::max<int64_t>(0, end - from)));
  int error = ReadAll(file.Fd, bytes.data(), bytes.size(), off_t(from));
  file.Close();
  if (error != 0) Fail(TransferErrorMessage(error), place);
  return bytes;
}

bool CutBackFile(const std::string& name, int64_t length, const FileFacts& expected) {
  const std::string place = Place("CutBackFile", name);
  OwnedFd file(SysOpen(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
               CloseBy::Seam);
  if (file.Fd < 0) {
    if (errno == ENOENT) return true;
    Fail(NameErrorMessage(errno, name), place);
  }
  struct stat info {};
  int error = SysFstat(file.Fd, &info) != 0 ? errno : 0;
  // Looked at on the open file itself, so that nothing put under the name meanwhile is cut.
  if (error == 0 && (!FactsFrom(info).SameFile(expected) || info.st_nlink != 1)) return false;
  off_t size = error == 0 ? SizeOf(file.Fd) : 0;
  if (error == 0 && size < 0) error = errno;
  if (error == 0 && size > length) {
    while (SysTruncate(file.Fd, off_t(length)) != 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (error == 0) error = DataSync(file.Fd);
  }
  // A close that fails is said like the cut itself.
  if (SysClose(file.Release()) != 0 && error == 0) error = errno;
  if (error != 0) Fail(TransferErrorMessage(error), place);
  return true;
}

bool FileExists(const std::string& name) {
  struct stat info {};
  if (SysLstat(name.c_str(), &info) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  Fail(TransferErrorMessage(errno), Place("FileExists", name));
}

void DeleteFile(const std::string& name) {
  if (SysUnlink(name.c_str()) != 0) {
    int error = errno;
    Fail(UnlinkErrorMessage(error, name), Place("DeleteFile", name));
  }
  if (int error = SyncFolder(name)) Fail(TransferErrorMessage(error), Place("DeleteFile", name));
}

void RemoveFileUnsynced(const std::string& name) {
  if (SysUnlink(name.c_str()) != 0 && errno != ENOENT) {
    int error = errno;
    Fail(UnlinkErrorMessage(error, name), Place("DiscardFile", name));
  }
}

void DiscardFile(const std::string& name) {
  if (SysUnlink(name.c_str()) != 0) {
    int error = errno;
    if (error == ENOENT) return;
    Fail(UnlinkErrorMessage(error, name), Place("DiscardFile", name));
  }
  if (int error = SyncFolder(name)) Fail(TransferErrorMessage(error), Place("DiscardFile", name));
}

void ReplaceFile(const std::string& from, const std::string& to) {
  const std::string place = "while putting " + from + " in the place of " + to;
  if (SysRename(from.c_str(), to.c_str()) != 0) Fail(NameErrorMessage(errno, from), place);
  // Until the folder is on the disk, a power cut could still bring the old name back.
  int error = SyncFolder(to);
  if (error == 0 && FolderOf(from) != FolderOf(to)) error = SyncFolder(from);
  if (error != 0)
    Fail(TransferErrorMessage(error), place + ", after the rename", FailureKind::Done);
}
