#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "files/file_calls.h"

namespace {

// CheckName's answer for a name that no longer leads to the open file.
constexpr int NameLost = -1;

std::string Place(const char* operation, const std::string& name) {
  return std::string("in ") + operation + " " + name;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return stat(FolderOf(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing name is "File not found" only when its folder is there.
std::string NameErrorMessage(int error, const std::string& path) {
  if (error == ENOENT && !FolderExists(path)) return "Path not found";
  return FileErrorMessage(error);
}

// Reads and writes fail for the disk's reasons; anything unexpected is the device's.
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

// A created, renamed or removed name lasts only once its folder is on the disk too. The errno of
// a failure, or 0.
int SyncFolder(const std::string& path) {
  int fd = SysOpen(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  while (SysSync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync a folder keeps its names as best it can.
    if (errno != EINVAL) error = errno;
    break;
  }
  close(fd);  // closing a folder loses nothing
  return error;
}

OpenFile& FindOpen(FileTable& files, int fileNumber, const char* operation) {
  auto it = files.Open.find(fileNumber);
  if (it == files.Open.end()) Fail("Bad file number", Place(operation, std::to_string(fileNumber)));
  return it->second;
}

OpenFile& FindRecordFile(FileTable& files, int fileNumber, const char* operation) {
  OpenFile& file = FindOpen(files, fileNumber, operation);
  if (file.RecordLength <= 0) Fail("Bad file mode", Place(operation, file.Name));
  return file;
}

// Writes all bytes at offset (or at the end for an appending file); the errno of the first
// failure, or 0.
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

// Reads what there is of count bytes at offset; the rest is zero.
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

// The sync that ends every write.
int SyncData(FileTable&, int fd) {
  return DataSync(fd);
}

// The size of a file (0 for a device or pipe), or -1 with errno.
off_t SizeOf(int fd) {
  struct stat info {};
  if (SysFstat(fd, &info) != 0) return -1;
  return S_ISREG(info.st_mode) ? info.st_size : 0;
}

std::string ChangedElsewhere(const OpenFile& file) {
  size_t slash = file.Name.rfind('/');
  return file.Name.substr(slash == std::string::npos ? 0 : slash + 1) +
         " was changed by another program";
}

// Puts back the bytes a failed write may have changed and cuts off what it added; false when
// that failed too.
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

// 0 while the file's name still leads to the open file, NameLost once the file has been removed
// or another put in its place, or the errno of a failed look.
int CheckName(const OpenFile& file) {
  struct stat open {};
  struct stat named {};
  if (SysFstat(file.Fd, &open) != 0) return errno;
  if (!S_ISREG(open.st_mode)) return 0;  // a device is what its name says
  if (SysLstat(file.Name.c_str(), &named) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? NameLost : errno;
  }
  if (open.st_nlink < 1 || named.st_dev != open.st_dev || named.st_ino != open.st_ino) {
    return NameLost;
  }
  return 0;
}

// Never through a symbolic link, and a missing file is created new (never one that someone
// else put there meanwhile); -1 with errno on failure.
int OpenOrCreate(const std::string& name, int flags) {
  // Non-blocking, so that a FIFO under the name fails at once instead of waiting for a reader.
  flags |= O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = SysOpen(name.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = SysOpen(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fd;
    }
    if (int error = SyncFolder(name)) {
      close(fd);
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

void OpenNumbered(FileTable& files, const std::string& name, int fileNumber, int recordLength,
                  int flags, const char* operation) {
  if (files.Open.count(fileNumber) != 0) Fail("File already open", Place(operation, name));
  int fd = OpenOrCreate(name, flags);
  if (fd < 0) {
    int error = errno;
    // With O_CREAT a missing name can only mean a missing folder.
    Fail(error == ENOENT ? "Path not found" : FileErrorMessage(error), Place(operation, name));
  }
  struct stat info {};
  if (SysFstat(fd, &info) != 0) {
    int error = errno;
    close(fd);
    Fail(TransferErrorMessage(error), Place(operation, name));
  }
  if (S_ISDIR(info.st_mode)) {
    close(fd);
    Fail("Path/File access error", Place(operation, name));
  }
  int64_t knownSize = recordLength > 0 && S_ISREG(info.st_mode) ? int64_t(info.st_size) : -1;
  files.Open[fileNumber] = OpenFile{fd, name, recordLength, knownSize};
}

}  // namespace

void OpenRecordFile(FileTable& files, const std::string& name, int fileNumber, int recordLength) {
  if (recordLength <= 0) Fail("Illegal function call", Place("OpenRecordFile", name));
  OpenNumbered(files, name, fileNumber, recordLength, O_RDWR, "OpenRecordFile");
}

void GetRecord(FileTable& files, int fileNumber, int32_t recordNumber, uint8_t* buffer,
               int length) {
  OpenFile& file = FindRecordFile(files, fileNumber, "GetRecord");
  if (recordNumber < 1) Fail("Bad record number", Place("GetRecord", file.Name));
  size_t count = size_t(std::clamp(length, 0, file.RecordLength));
  off_t offset = off_t(recordNumber - 1) * file.RecordLength;
  int error = ReadAll(file.Fd, buffer, count, offset);
  if (error != 0) Fail(TransferErrorMessage(error), Place("GetRecord", file.Name));
}

void GetRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                uint8_t* buffer) {
  OpenFile& file = FindRecordFile(files, fileNumber, "GetRecord");
  if (firstRecord < 1) Fail("Bad record number", Place("GetRecord", file.Name));
  if (count <= 0) return;
  off_t offset = off_t(firstRecord - 1) * file.RecordLength;
  int error = ReadAll(file.Fd, buffer, size_t(count) * size_t(file.RecordLength), offset);
  if (error != 0) Fail(TransferErrorMessage(error), Place("GetRecord", file.Name));
}

namespace {

// Writes count bytes at offset of a record file with the failure rules of PutRecord.
void PutBytes(OpenFile& file, const uint8_t* buffer, size_t count, off_t offset,
              int32_t recordNumber) {
  const std::string place = Place("PutRecord", file.Name);

  // What the write may change, so that a failure can leave the file as it was.
  off_t oldSize = SizeOf(file.Fd);
  if (oldSize < 0) Fail(TransferErrorMessage(errno), place);
  if (file.KnownSize >= 0 && oldSize != file.KnownSize) Fail(ChangedElsewhere(file), place);
  std::vector<uint8_t> before;
  if (oldSize > offset) {
    before.resize(size_t(std::min<off_t>(oldSize - offset, off_t(count))));
    if (int error = ReadAll(file.Fd, before.data(), before.size(), offset)) {
      Fail(TransferErrorMessage(error), place);
    }
  }

  int error = WriteAll(file.Fd, buffer, count, offset, false);
  if (error == 0 && file.SyncEachWrite) error = DataSync(file.Fd);
  // The record is stored only if the name still leads to the file it went to.
  if (error == 0 && file.SyncEachWrite) error = CheckName(file);
  if (error == NameLost) Fail("File removed or replaced", place);
  if (error != 0) {
    if (Restore(file.Fd, oldSize, offset, before)) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error),
         place + ", which could not be put back at record " + std::to_string(recordNumber));
  }
  if (file.KnownSize >= 0) file.KnownSize = std::max<int64_t>(oldSize, offset + off_t(count));
}

}  // namespace

void PutRecord(FileTable& files, int fileNumber, int32_t recordNumber, const uint8_t* buffer,
               int length) {
  OpenFile& file = FindRecordFile(files, fileNumber, "PutRecord");
  if (recordNumber < 1) Fail("Bad record number", Place("PutRecord", file.Name));
  size_t count = size_t(std::clamp(length, 0, file.RecordLength));
  PutBytes(file, buffer, count, off_t(recordNumber - 1) * file.RecordLength, recordNumber);
}

void PutRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                const uint8_t* buffer) {
  OpenFile& file = FindRecordFile(files, fileNumber, "PutRecord");
  if (firstRecord < 1) Fail("Bad record number", Place("PutRecord", file.Name));
  if (count <= 0) return;
  PutBytes(file, buffer, size_t(count) * size_t(file.RecordLength),
           off_t(firstRecord - 1) * file.RecordLength, firstRecord);
}

void CheckSizeUnchanged(FileTable& files, int fileNumber, const char* operation) {
  OpenFile& file = FindRecordFile(files, fileNumber, operation);
  off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), Place(operation, file.Name));
  if (file.KnownSize >= 0 && size != file.KnownSize) {
    Fail(ChangedElsewhere(file), Place(operation, file.Name));
  }
}

int32_t FileLength(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileLength");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileLength", file.Name));
  }
  if (!S_ISREG(info.st_mode)) return 0;
  return int32_t(std::min<off_t>(info.st_size, std::numeric_limits<int32_t>::max()));
}

void OpenAppendFile(FileTable& files, const std::string& name, int fileNumber) {
  OpenNumbered(files, name, fileNumber, 0, O_WRONLY | O_APPEND, "OpenAppendFile");
}

void EndPartialLine(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "EndPartialLine");
  const std::string place = Place("EndPartialLine", file.Name);
  off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), place);
  if (size == 0) return;
  // The file is open for appending only: its last byte is read through a name of its own.
  int reader = SysOpen(file.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) Fail(NameErrorMessage(errno, file.Name), place);
  uint8_t last = 0;
  int readError = ReadAll(reader, &last, 1, size - 1);
  SysClose(reader);
  if (readError != 0) Fail(TransferErrorMessage(readError), place);
  if (last == '\n') return;
  const uint8_t end[] = {'\r', '\n'};
  int error = WriteAll(file.Fd, end, sizeof end, 0, true);
  if (error == 0) error = SyncData(files, file.Fd);
  if (error != 0) {
    if (Restore(file.Fd, size, 0, {})) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error), place + ", which could not be put back");
  }
}

void WriteFields(FileTable& files, int fileNumber, const std::vector<FieldItem>& items) {
  WriteFieldLines(files, fileNumber, {items});
}

void WriteFieldLines(FileTable& files, int fileNumber,
                     const std::vector<std::vector<FieldItem>>& lines) {
  OpenFile& file = FindOpen(files, fileNumber, "WriteFields");
  if (file.RecordLength != 0) Fail("Bad file mode", Place("WriteFields", file.Name));
  std::string text;
  for (const std::vector<FieldItem>& items : lines) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) text += ',';
      if (const auto* field = std::get_if<std::string>(&items[i])) {
        text += '"' + *field + '"';
      } else {
        text += std::to_string(std::get<int16_t>(items[i]));
      }
    }
    text += "\r\n";
  }
  if (text.empty()) return;

  const std::string place = Place("WriteFields", file.Name);
  off_t oldSize = SizeOf(file.Fd);
  if (oldSize < 0) Fail(TransferErrorMessage(errno), place);
  int error =
      WriteAll(file.Fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, true);
  if (error == 0 && file.SyncEachWrite) error = SyncData(files, file.Fd);
  if (error != 0) {
    // No half line is left behind.
    if (Restore(file.Fd, oldSize, 0, {})) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error), place + ", which could not be put back");
  }
}

void SetSyncEachWrite(FileTable& files, int fileNumber, bool each) {
  FindOpen(files, fileNumber, "SetSyncEachWrite").SyncEachWrite = each;
}

void SyncFile(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "SyncFile");
  const std::string place = Place("SyncFile", file.Name);
  int error = SyncData(files, file.Fd);
  if (error == 0) error = CheckName(file);
  if (error == NameLost) Fail("File removed or replaced", place);
  if (error != 0) Fail(TransferErrorMessage(error), place);
}

int FileLinks(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileLinks");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileLinks", file.Name));
  }
  return S_ISREG(info.st_mode) ? int(info.st_nlink) : 1;
}

int64_t FileSize(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileSize");
  off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), Place("FileSize", file.Name));
  return size;
}

void CutBackFile(const std::string& name, int64_t length) {
  const std::string place = Place("CutBackFile", name);
  int fd = SysOpen(name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return;
    Fail(NameErrorMessage(errno, name), place);
  }
  off_t size = SizeOf(fd);
  int error = size < 0 ? errno : 0;
  if (error == 0 && size > length) {
    while (SysTruncate(fd, off_t(length)) != 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (error == 0) error = DataSync(fd);
  }
  SysClose(fd);
  if (error != 0) Fail(TransferErrorMessage(error), place);
}

void CloseFile(FileTable& files, int fileNumber) {
  auto it = files.Open.find(fileNumber);
  if (it == files.Open.end()) return;
  OpenFile file = it->second;
  files.Open.erase(it);
  // Every write has been synced already; a close can still report a late device error.
  if (SysClose(file.Fd) != 0 && errno != EINTR) {
    Fail(TransferErrorMessage(errno), Place("CloseFile", file.Name));
  }
}

void CloseAllFiles(FileTable& files) {
  // Used on the way out after a failure too, so nothing here fails again.
  for (auto& [number, file] : files.Open) SysClose(file.Fd);
  files.Open.clear();
}

bool FileExists(const std::string& name) {
  struct stat info {};
  if (SysLstat(name.c_str(), &info) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  Fail(TransferErrorMessage(errno), Place("FileExists", name));
}

bool FileReplaced(FileTable& files, int fileNumber) {
  auto it = files.Open.find(fileNumber);
  return it != files.Open.end() && CheckName(it->second) == NameLost;
}

void RenameFile(const std::string& from, const std::string& to) {
  std::string place = "in RenameFile " + from + " " + to;
  // A rename never replaces a file that is already there.
  if (SysRename(from.c_str(), to.c_str(), true) != 0) {
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
      // A file system without the no-replace rename: look first, then rename.
      struct stat info {};
      if (SysLstat(to.c_str(), &info) == 0) Fail("File already exists", place);
      if (SysRename(from.c_str(), to.c_str(), false) != 0)
        error = errno;
      else
        error = 0;
    }
    if (error != 0) Fail(NameErrorMessage(error, from), place);
  }
  int error = SyncFolder(to);
  if (error == 0 && FolderOf(from) != FolderOf(to)) error = SyncFolder(from);
  if (error != 0) Fail(TransferErrorMessage(error), place);
}

void DeleteFile(const std::string& name) {
  if (SysUnlink(name.c_str()) != 0) {
    int error = errno;
    Fail(error == EISDIR ? "Path/File access error" : NameErrorMessage(error, name),
         Place("DeleteFile", name));
  }
  if (int error = SyncFolder(name)) Fail(TransferErrorMessage(error), Place("DeleteFile", name));
}

void RemoveFileUnsynced(const std::string& name) {
  if (SysUnlink(name.c_str()) != 0 && errno != ENOENT) {
    int error = errno;
    Fail(error == EISDIR ? "Path/File access error" : NameErrorMessage(error, name),
         Place("DeleteFile", name));
  }
}

void DiscardFile(FileTable&, const std::string& name) {
  if (SysUnlink(name.c_str()) != 0) {
    int error = errno;
    if (error == ENOENT) return;
    Fail(error == EISDIR ? "Path/File access error" : NameErrorMessage(error, name),
         Place("DiscardFile", name));
  }
  if (int error = SyncFolder(name)) Fail(TransferErrorMessage(error), Place("DiscardFile", name));
}

void ReplaceFile(FileTable&, const std::string& from, const std::string& to) {
  std::string place = "in ReplaceFile " + from + " " + to;
  if (SysRename(from.c_str(), to.c_str(), false) != 0) Fail(NameErrorMessage(errno, from), place);
  // Until the folder is on the disk, a power cut could still bring the old name back.
  int error = SyncFolder(to);
  if (error == 0 && FolderOf(from) != FolderOf(to)) error = SyncFolder(from);
  if (error != 0) Fail(TransferErrorMessage(error), place + ", after the rename");
}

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
