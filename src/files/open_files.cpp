// The table of open files: opening under a number, finding, syncing, asking and closing.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/file_calls.h"
#include "files/file_layer.h"
#include "files/owned_fd.h"

namespace file_layer {

int64_t ChangeTime(const struct stat& info) {
  return int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
}

OpenFile& FindOpen(FileTable& files, int fileNumber, const char* operation) {
  auto it = files.Open.find(fileNumber);
  if (it == files.Open.end())
    Fail("Bad file number", Place(operation, "file " + std::to_string(fileNumber)));
  return it->second;
}

OpenFile& FindRecordFile(FileTable& files, int fileNumber, const char* operation) {
  OpenFile& file = FindOpen(files, fileNumber, operation);
  if (file.RecordLength <= 0) Fail("Bad file mode", Place(operation, file.Name));
  return file;
}

int CheckName(const OpenFile& file, int64_t* changeTime) {
  struct stat open {};
  struct stat named {};
  if (SysFstat(file.Fd, &open) != 0) return errno;
  if (changeTime) *changeTime = ChangeTime(open);
  if (!S_ISREG(open.st_mode)) return 0;  // a device is what its name says
  if (SysLstat(file.Name.c_str(), &named) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? NameLost : errno;
  }
  if (open.st_nlink < 1 || named.st_dev != open.st_dev || named.st_ino != open.st_ino) {
    return NameLost;
  }
  return 0;
}

void OpenNumbered(FileTable& files, const std::string& name, int fileNumber, int recordLength,
                  int flags, const char* operation, NameSync nameSync, Sharing sharing) {
  if (files.Open.count(fileNumber) != 0) Fail("File already open", Place(operation, name));
  // Never through a symbolic link. Non-blocking, so that a FIFO under the name fails at once
  // instead of waiting for a reader.
  flags |= O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  Creation how;
  how.Mode = sharing == Sharing::Private ? 0600 : 0666;
  how.Sync = nameSync;
  if (sharing == Sharing::WithModel && name != files.AccessModel)
    how.AccessModel = files.AccessModel;
  // Closed straight on the way to a failure: nothing has been written to it yet.
  OwnedFd fd(OpenOrCreate(name, flags, how), CloseBy::System);
  if (fd.Fd < 0) {
    int error = errno;
    // With O_CREAT a missing name can only mean a missing folder.
    Fail(error == ENOENT ? "Path not found" : FileErrorMessage(error), Place(operation, name));
  }
  struct stat info {};
  if (SysFstat(fd.Fd, &info) != 0) {
    int error = errno;
    fd.Close();
    Fail(TransferErrorMessage(error), Place(operation, name));
  }
  if (S_ISDIR(info.st_mode)) {
    fd.Close();
    Fail("Path/File access error", Place(operation, name));
  }
  int64_t knownSize = recordLength > 0 && S_ISREG(info.st_mode) ? int64_t(info.st_size) : -1;
  OpenFile opened;
  opened.RecordLength = recordLength;
  opened.KnownSize = knownSize;
  opened.KnownChange = knownSize >= 0 ? ChangeTime(info) : -1;
  opened.Name = name;
  opened.Fd = fd.Release();
  files.Open[fileNumber] = std::move(opened);
}

}  // namespace file_layer

using namespace file_layer;

void SetSyncEachWrite(FileTable& files, int fileNumber, bool each) {
  FindOpen(files, fileNumber, "SetSyncEachWrite").SyncEachWrite = each;
}

void SyncFile(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "SyncFile");
  const std::string place = Place("SyncFile", file.Name);
  int error = DataSync(file.Fd);
  if (error == 0) error = CheckName(file);
  if (error == NameLost) Fail("File removed or replaced", place);
  if (error != 0) Fail(TransferErrorMessage(error), place);
}

void StartWriting(FileTable& files, int fileNumber) {
  SysStartWriteback(FindOpen(files, fileNumber, "StartWriting").Fd);
}

int FileLinks(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileLinks");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileLinks", file.Name));
  }
  return S_ISREG(info.st_mode) ? int(info.st_nlink) : 1;
}

void RefuseSeveralLinks(FileTable& files, int fileNumber, const std::string& program,
                        const std::string& place) {
  const int links = FileLinks(files, fileNumber);
  if (links > 1) {
    Fail(FindOpen(files, fileNumber, "FileLinks").Name + " has " + std::to_string(links) +
             " links; " + program + " appends only to a file of one name",
         place);
  }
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

void CheckNameLeadsToFile(FileTable& files, int fileNumber, const std::string& replaced,
                          const std::string& place) {
  const int error = CheckName(FindOpen(files, fileNumber, "CheckName"));
  if (error == NameLost) Fail(replaced, place);
  if (error != 0) Fail(TransferErrorMessage(error), place);
}

bool FileReplaced(FileTable& files, int fileNumber) {
  auto it = files.Open.find(fileNumber);
  return it != files.Open.end() && CheckName(it->second) == NameLost;
}
