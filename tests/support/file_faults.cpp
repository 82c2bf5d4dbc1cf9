/*
 * Stands between the program and the system's file calls, so that a test can make a chosen call
 * fail, end the process at it, or lose what a power cut would lose. Each hook first passes through
 * Intercept, which counts the call and decides its fate, then makes the real call. While a
 * power-loss mode is on, changes to data and names are also logged with what undoes them, and a
 * successful sync drops the entries it settles. SimulatePowerLoss undoes what is left. FileHooks
 * and Log outlive a single run, so a new run starts with ResetFileHooks.
 */
#include "support/file_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/file_calls.h"

FileTestHooks FileHooks;

namespace {

// The hooks must call through this table and not through FileCalls, which holds the hooks
// themselves: that would recurse without end.
const FileCallTable& Real = SystemFileCalls;

// Device and inode name a file whatever its path or descriptor, so a sync matches changes made
// through another descriptor or before a rename.
struct FileKey {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const FileKey&) const = default;
};

FileKey KeyOf(const struct stat& info) {
  return FileKey{info.st_dev, info.st_ino};
}

// A write or truncation not yet synced, with what the file held before it.
struct PendingData {
  int Fd = -1;  // a duplicate of the program's descriptor: it outlives a close or a rename
  FileKey File;
  off_t Offset = 0;   // where the change starts
  size_t Length = 0;  // bytes written; 0 for a truncation
  off_t SizeBefore = 0;
  std::vector<uint8_t> Before;  // the old bytes from Offset that the change covered or cut off
};

// A name created, removed or moved in a folder not yet synced.
struct PendingName {
  enum class Kind { Created, Removed, Renamed } What = Kind::Created;
  FileKey Folder;
  std::string Path;  // the created or removed name; the new name of a rename
  std::string From;  // the old name of a rename
  std::string Kept;  // a second link to a removed or replaced file, to bring it back at a crash
};

// Both lists run from oldest to newest, and a power loss undoes them from the back.
struct PowerLossLog {
  std::vector<PendingData> Data;
  std::vector<PendingName> Names;
  int KeptCount = 0;
};

PowerLossLog Log;

// Changes made while this is false are not logged, so a later power loss leaves them in place.
bool Tracking() {
  return FileHooks.PowerLossMode != PowerLoss::Off;
}

// Works on the text alone: "GOLF.DAT" gives ".", "/GOLF.DAT" gives "/", and "club/GOLF.DAT" gives
// "club".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// stat follows a symbolic link to the folder, so the key equals the one SyncHook gets from the
// opened folder.
FileKey FolderKey(const std::string& path) {
  struct stat info {};
  stat(FolderOf(path).c_str(), &info);
  return KeyOf(info);
}

off_t SizeOf(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 ? info.st_size : 0;
}

// Stops at the end of the file or at an error, so the result may be shorter than the range; an end
// before offset gives no bytes. It reads by pread, which neither counts as a file call nor moves
// the descriptor's position.
std::vector<uint8_t> ReadRange(int fd, off_t offset, off_t end) {
  std::vector<uint8_t> bytes(size_t(std::max<off_t>(end - offset, 0)));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, offset + off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
  bytes.resize(done);
  return bytes;
}

void WriteRange(int fd, const uint8_t* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(fd, bytes + done, count - done, offset + off_t(done));
    if (n <= 0) break;
    done += size_t(n);
  }
}

// Must run before the real call, while the old bytes are still there to read. A length of 0 marks
// a truncation, and only then does newSize matter.
void RememberChange(int fd, off_t offset, size_t length, off_t newSize) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  PendingData change;
  change.File = KeyOf(info);
  change.Offset = offset;
  change.Length = length;
  change.SizeBefore = info.st_size;
  // Only bytes that existed can be saved: writing 212 bytes at 200 in a file of 300 saves the 100
  // bytes from 200 to 299, and an append saves none. Cutting 524 bytes to 424 saves the last 100.
  off_t end = length > 0 ? std::min<off_t>(info.st_size, offset + off_t(length)) : info.st_size;
  if (length == 0 && newSize >= info.st_size) end = offset;  // a truncation that extends
  change.Before = ReadRange(fd, offset, end);
  change.Fd = dup(fd);
  if (change.Fd >= 0) Log.Data.push_back(std::move(change));
}

// Puts the file back as it was before the change; keep bytes of a write stay (a torn write).
void Undo(const PendingData& change, size_t keep) {
  // The size comes back first, then the bytes that were cut off; for a truncation that extended
  // the file there are none, and restoring the size is enough.
  if (change.Length == 0) {
    if (ftruncate(change.Fd, change.SizeBefore) != 0) return;
    WriteRange(change.Fd, change.Before.data(), change.Before.size(), change.Offset);
    return;
  }
  // A torn write may still leave the file longer than before: of 212 bytes appended at 424, keep
  // is 106 and the file ends at 530. With keep 0 it ends at its old size.
  off_t end =
      keep > 0 ? std::max(change.SizeBefore, change.Offset + off_t(keep)) : change.SizeBefore;
  if (SizeOf(change.Fd) > end && ftruncate(change.Fd, end) != 0) return;
  // The first keep bytes stay new and the old ones return behind them. When keep reaches past the
  // saved bytes, nothing old is left to put back.
  if (keep < change.Before.size()) {
    WriteRange(change.Fd, change.Before.data() + keep, change.Before.size() - keep,
               change.Offset + off_t(keep));
  }
}

// The link lies in the same folder because a hard link cannot cross file systems. The process id
// and a count that Forget does not reset keep the names apart. An empty result means that no link
// was made.
std::string KeepLink(const std::string& path) {
  std::string kept = FolderOf(path) + "/.golf-power-loss-" + std::to_string(getpid()) + "-" +
                     std::to_string(++Log.KeptCount);
  return link(path.c_str(), kept.c_str()) == 0 ? kept : std::string();
}

// Once the folder is synced the old file cannot come back, so its extra link goes.
void Settle(const PendingName& name) {
  if (!name.Kept.empty()) unlink(name.Kept.c_str());
}

void UndoName(const PendingName& name) {
  switch (name.What) {
    case PendingName::Kind::Created:
      unlink(name.Path.c_str());
      break;
    case PendingName::Kind::Removed:
      if (!name.Kept.empty()) rename(name.Kept.c_str(), name.Path.c_str());
      break;
    case PendingName::Kind::Renamed:
      // The moved file must leave the new name first; putting the kept file there before that
      // would replace it, and its data would be lost.
      rename(name.Path.c_str(), name.From.c_str());
      if (!name.Kept.empty()) rename(name.Kept.c_str(), name.Path.c_str());
      break;
  }
}

void Forget() {
  for (PendingData& change : Log.Data) close(change.Fd);
  Log.Data.clear();
  Log.Names.clear();
}

// FailAtCall 0 means no injected failure. With a kind set, the failure waits for that kind: from 5
// on, if calls 5 and 6 are reads and 7 is a write, a Write failure hits call 7.
bool Fails(long call, FileCallKind kind) {
  if (FileHooks.FailAtCall == 0 || call < FileHooks.FailAtCall) return false;
  if (FileHooks.FailKind != FileCallKind::Any) {
    // With FailLaterCalls, calls of other kinds fail too once they are past FailAtCall.
    if (kind != FileHooks.FailKind) return FileHooks.FailLaterCalls && call > FileHooks.FailAtCall;
    // The first call of the kind from FailAtCall on; the hook is spent unless later calls fail.
    if (!FileHooks.FailLaterCalls) FileHooks.FailAtCall = 0;
    return true;
  }
  return call == FileHooks.FailAtCall || (FileHooks.FailLaterCalls && call > FileHooks.FailAtCall);
}

// Counts one file call. Ends the process at the crash call (after the part of a write it tears
// off), or gives the errno of an injected failure; 0 when the call is to be made.
int Intercept(FileCallKind kind = FileCallKind::Any, const std::function<void()>& tornPart = {}) {
  long call = ++FileHooks.Calls;
  // Act runs before the crash and failure checks, so what it sets in FileHooks already applies to
  // this call.
  if (FileHooks.ActAtCall != 0 && call == FileHooks.ActAtCall && FileHooks.Act) FileHooks.Act();
  if (FileHooks.CrashAtCall != 0 && call == FileHooks.CrashAtCall) {
    if (FileHooks.TearCrashWrite && tornPart) tornPart();
    SimulatePowerLoss();
    // _exit runs no destructors or exit handlers and flushes no streams, so nothing tidies up
    // after the crash.
    _exit(CrashExitStatus);
  }
  return Fails(call, kind) ? FileHooks.FailError : 0;
}

int Refuse(int error) {
  errno = error;
  return -1;
}

int OpenHook(const char* path, int flags, mode_t mode) {
  if (int error = Intercept()) return Refuse(error);
  int fd = Real.Open(path, flags, mode);
  if (fd >= 0 && Tracking() && (flags & O_CREAT) != 0) {
    Log.Names.push_back({PendingName::Kind::Created, FolderKey(path), path, "", ""});
  }
  return fd;
}

ssize_t ReadHook(int fd, void* bytes, size_t count, off_t offset) {
  if (int error = Intercept()) return Refuse(error);
  // The number is taken here so that both hooks get the same one, even if BeforeRead makes file
  // calls that advance the count.
  const long call = FileHooks.Calls;
  if (FileHooks.BeforeRead) FileHooks.BeforeRead(call);
  ssize_t read = Real.Read(fd, bytes, count, offset);
  if (FileHooks.AfterRead) FileHooks.AfterRead(call);
  return read;
}

ssize_t WriteHook(int fd, const void* bytes, size_t count, off_t offset) {
  // The torn half goes straight to the file and not into the log; for a record of 212 bytes it is
  // the first 106.
  auto torn = [&] { WriteRange(fd, static_cast<const uint8_t*>(bytes), count / 2, offset); };
  if (int error = Intercept(FileCallKind::Write, torn)) return Refuse(error);
  if (Tracking()) RememberChange(fd, offset, count, 0);
  return Real.Write(fd, bytes, count, offset);
}

ssize_t AppendHook(int fd, const void* bytes, size_t count) {
  auto torn = [&] { WriteRange(fd, static_cast<const uint8_t*>(bytes), count / 2, SizeOf(fd)); };
  if (int error = Intercept(FileCallKind::Write, torn)) return Refuse(error);
  if (Tracking()) RememberChange(fd, SizeOf(fd), count, 0);
  return Real.Append(fd, bytes, count);
}

int TruncateHook(int fd, off_t size) {
  if (int error = Intercept()) return Refuse(error);
  // The change starts at the smaller of the two sizes: where the cut falls, or the old end when
  // the file grows.
  if (Tracking()) RememberChange(fd, std::min(size, SizeOf(fd)), 0, size);
  return Real.Truncate(fd, size);
}

int SyncHook(int fd) {
  if (int error = Intercept(FileCallKind::Sync)) return Refuse(error);
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  int result = Real.Sync(fd);
  // A failed sync settles nothing, so a power loss after it still undoes the changes.
  if (result != 0 || !Tracking()) return result;
  FileKey key = KeyOf(info);
  // Syncing a folder settles only names and syncing a file only data: a new file that was synced
  // still loses its name until its folder is synced.
  if (S_ISDIR(info.st_mode)) {
    auto settled = [&](const PendingName& name) { return name.Folder == key; };
    for (const PendingName& name : Log.Names) {
      if (settled(name)) Settle(name);
    }
    std::erase_if(Log.Names, settled);
  } else {
    auto settled = [&](const PendingData& change) { return change.File == key; };
    for (PendingData& change : Log.Data) {
      if (settled(change)) close(change.Fd);
    }
    std::erase_if(Log.Data, settled);
  }
  return 0;
}

int FstatHook(int fd, struct stat* info) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Fstat(fd, info);
}

int LstatHook(const char* path, struct stat* info) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Lstat(path, info);
}

int StatHook(const char* path, struct stat* info) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Stat(path, info);
}

ssize_t ReadLinkHook(const char* path, char* buffer, size_t size) {
  if (int error = Intercept()) return Refuse(error);
  return Real.ReadLink(path, buffer, size);
}

int CloseHook(int fd) {
  if (int error = Intercept()) {
    // The descriptor is closed even when the failure is injected, so the caller sees an error but
    // no descriptor stays open.
    Real.Close(fd);
    return Refuse(error);
  }
  return Real.Close(fd);
}

int RenameHook(const char* from, const char* to) {
  if (int error = Intercept(FileCallKind::Rename)) return Refuse(error);
  PendingName name{PendingName::Kind::Renamed, FolderKey(to), to, from, ""};
  struct stat info {};
  // The link must exist before the rename, which drops the old file's name; nothing is kept when
  // the new name was free.
  if (Tracking() && lstat(to, &info) == 0) name.Kept = KeepLink(to);
  if (Real.Rename(from, to) != 0) {
    // errno is saved because the unlink below may overwrite it.
    int error = errno;
    if (!name.Kept.empty()) unlink(name.Kept.c_str());
    return Refuse(error);
  }
  // Logged before AfterRename runs, so a power loss simulated there undoes this rename too.
  if (Tracking()) Log.Names.push_back(std::move(name));
  if (FileHooks.AfterRename) FileHooks.AfterRename();
  return 0;
}

int UnlinkHook(const char* path) {
  if (int error = Intercept()) return Refuse(error);
  PendingName name{PendingName::Kind::Removed, FolderKey(path), path, "", ""};
  if (Tracking()) name.Kept = KeepLink(path);
  if (Real.Unlink(path) != 0) {
    int error = errno;
    if (!name.Kept.empty()) unlink(name.Kept.c_str());
    return Refuse(error);
  }
  if (Tracking()) Log.Names.push_back(std::move(name));
  return 0;
}

int LockHook(int fd, int command, struct flock* lock) {
  if (int error = Intercept(FileCallKind::Lock)) return Refuse(error);
  if (FileHooks.BeforeLock) FileHooks.BeforeLock();
  return Real.Lock(fd, command, lock);
}

int DuplicateHook(int fd) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Duplicate(fd);
}

int ChmodHook(int fd, mode_t mode) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Chmod(fd, mode);
}

int ChownHook(int fd, uid_t owner, gid_t group) {
  if (int error = Intercept()) return Refuse(error);
  return Real.Chown(fd, owner, group);
}

int CopyAccessListHook(int from, int to, unsigned cut) {
  if (int error = Intercept()) return Refuse(error);
  return Real.CopyAccessList(from, to, cut);
}

// Only a hint: a power cut after it still loses what no sync has put on the disk.
int StartWritebackHook(int fd) {
  if (int error = Intercept()) return Refuse(error);
  return Real.StartWriteback(fd);
}

// In the seam from the start of the test program on.
[[maybe_unused]] const bool Installed = [] {
  // The entries are matched by position and must follow the order of the table's fields. LstatHook
  // and StatHook have the same signature, so swapping them would still compile.
  FileCalls =
      FileCallTable{OpenHook,  ReadHook,   WriteHook,          AppendHook,        TruncateHook,
                    SyncHook,  FstatHook,  LstatHook,          StatHook,          ReadLinkHook,
                    CloseHook, RenameHook, UnlinkHook,         LockHook,          DuplicateHook,
                    ChmodHook, ChownHook,  CopyAccessListHook, StartWritebackHook};
  return true;
}();

}  // namespace

void ResetFileHooks() {
  Forget();
  FileHooks = FileTestHooks{};
}

// Arms one failure, at the next call of this kind; calls of other kinds in between go through.
void FailNextCall(FileCallKind kind, int error) {
  FileHooks.FailAtCall = FileHooks.Calls + 1;
  FileHooks.FailKind = kind;
  FileHooks.FailError = error;
  FileHooks.FailLaterCalls = false;
}

void SimulatePowerLoss() {
  if (!Tracking()) return;
  // The latest write is the one a power cut may catch half done.
  size_t torn = Log.Data.size();
  if (FileHooks.PowerLossMode == PowerLoss::TearLastWrite) {
    for (size_t i = Log.Data.size(); i-- > 0;) {
      if (Log.Data[i].Length > 0) {
        torn = i;
        break;
      }
    }
  }
  // The sizes the writes left, to be kept with zero bytes where the data is lost.
  std::vector<off_t> sizes;
  if (FileHooks.PowerLossMode == PowerLoss::KeepSizeLoseData) {
    // Taken before anything is undone, since undoing shortens the files.
    for (const PendingData& change : Log.Data) sizes.push_back(SizeOf(change.Fd));
  }
  // Newest first, because each entry holds the bytes as they were just before it: if A became B
  // and then C, undoing C gives B and undoing B gives A.
  for (size_t i = Log.Data.size(); i-- > 0;) {
    Undo(Log.Data[i], i == torn ? Log.Data[i].Length / 2 : 0);
  }
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PendingData& change = Log.Data[i];
    const off_t size = SizeOf(change.Fd);
    // An append from 424 to 636 bytes was undone to 424, so 212 zero bytes follow. A second entry
    // for the same file then finds the size already restored and adds nothing.
    if (change.Length > 0 && sizes[i] > size) {
      const std::vector<uint8_t> zeros(size_t(sizes[i] - size), 0);
      WriteRange(change.Fd, zeros.data(), zeros.size(), size);
    }
  }
  // Also newest first: a new file renamed over GOLF.DAT goes back to its own name, the old
  // GOLF.DAT returns, and only then is the new file's creation undone.
  for (size_t i = Log.Names.size(); i-- > 0;) UndoName(Log.Names[i]);
  Forget();
}
