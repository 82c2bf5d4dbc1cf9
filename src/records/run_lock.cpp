#include "records/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/file_calls.h"
#include "files/owned_fd.h"
#include "records/program_files.h"
#include "records/startup_checks.h"

namespace {

// GOLF.DAT opened for writing, created new when missing, never through a link; -1 with errno.
// Created says whether it was made new, its name synced as asked (and -1 when that failed).
int OpenData(NameSync nameSync, bool& created) {
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  Creation how;
  how.Sync = nameSync;
  return OpenOrCreate(DataFileName, flags, how, &created);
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

// A file system that cannot lock at all; any other failure to lock refuses the start.
bool CannotLock(int error) {
  return error == ENOLCK || error == EOPNOTSUPP;
}

// The lock that keeps the write lock away: its type (F_UNLCK when it has gone meanwhile) and the
// process that holds it, where the system can tell (an open-description lock has none).
struct Holder {
  short Type = F_UNLCK;
  pid_t Process = 0;
};

Holder BlockingLock(int fd) {
  Holder holder{F_WRLCK, 0};
  for (int command : {F_OFD_GETLK, F_GETLK}) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (SysLock(fd, command, &whole) != 0) continue;
    if (whole.l_type == F_UNLCK) return Holder{F_UNLCK, 0};
    holder.Type = whole.l_type;
    if (whole.l_pid > 0) {
      holder.Process = whole.l_pid;
      break;
    }
  }
  return holder;
}

LockRefusal InUse() {
  return {LockRefusalKind::HeldByGolfOrImport,
          "GOLF.DAT in this folder is in use by another copy of golf.", "golf"};
}

std::optional<LockRefusal> NotOrdinary(std::optional<std::string> misfit) {
  if (!misfit) return std::nullopt;
  return LockRefusal{LockRefusalKind::NotOrdinary, *misfit, ""};
}

// The program's name as the system keeps it, with anything but printable ASCII shown as '?'.
std::string ProcessName(pid_t process) {
  std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
  std::string name;
  if (!std::getline(comm, name)) return "";
  for (char& c : name) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return name;
}

// The process whose open-description write lock is on the file: such a lock names no process,
// but /proc/PID/fdinfo lists it beside the descriptor that holds it. 0 where it cannot be seen
// (another user's process).
pid_t OfdLockHolder(const struct stat& file) {
  char id[64];
  std::snprintf(id, sizeof id, " %02x:%02x:%lu ", major(file.st_dev), minor(file.st_dev),
                static_cast<unsigned long>(file.st_ino));
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator proc("/proc", error), end; !error && proc != end;
       proc.increment(error)) {
    const std::string name = proc->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code inner;
    for (fs::directory_iterator fd(proc->path() / "fdinfo", inner); !inner && fd != end;
         fd.increment(inner)) {
      std::ifstream info(fd->path());
      std::string line;
      while (std::getline(info, line)) {
        if (line.rfind("lock:", 0) == 0 && line.find("OFDLCK") != std::string::npos &&
            line.find("WRITE") != std::string::npos && line.find(id) != std::string::npos) {
          return static_cast<pid_t>(std::stol(name));
        }
      }
    }
  }
  return 0;
}

// golf's lock, held by golf or by golf-import, which takes the same lock while it writes.
LockRefusal InUseByOneOfUs(const struct stat& file) {
  const pid_t process = OfdLockHolder(file);
  const std::string name = process > 0 ? ProcessName(process) : "";
  if (name == "golf-import") {
    return {LockRefusalKind::HeldByGolfOrImport,
            "GOLF.DAT in this folder is in use by golf-import (process " + std::to_string(process) +
                "), which is writing golfers into it.",
            "golf-import"};
  }
  if (process > 0) return InUse();
  return {LockRefusalKind::HeldByGolfOrImport,
          "GOLF.DAT in this folder is in use by another copy of golf or by golf-import.", ""};
}

LockRefusal InUseBy(const Holder& holder, const struct stat& file) {
  const char* kind = holder.Type == F_RDLCK ? "a read lock" : "a lock";
  if (holder.Process > 0) {
    std::string name = ProcessName(holder.Process);
    return {LockRefusalKind::HeldByOther,
            "GOLF.DAT in this folder is in use by another program: process " +
                std::to_string(holder.Process) + (name.empty() ? "" : " (" + name + ")") +
                " holds " + kind + " on it.",
            ""};
  }
  // golf's own lock is a write lock of an open description, which names no process.
  if (holder.Type == F_WRLCK) return InUseByOneOfUs(file);
  return {LockRefusalKind::HeldByOther,
          std::string("GOLF.DAT in this folder is in use by another program, which holds ") + kind +
              " on it.",
          ""};
}

LockRefusal CannotLockWith(const char* what, int error) {
  return {LockRefusalKind::CannotLock, std::string(what) + std::strerror(error), ""};
}

void Close(int& fd) {
  if (fd >= 0) SysClose(fd);
  fd = -1;
}

}  // namespace

std::optional<LockRefusal> AcquireRunLock(RunLock& lock, NameSync nameSync) {
  const char* const name = DataFileName;
  // A purge may give the name to a new file between the open and the lock: then again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    bool created = false;
    OwnedFd fd(OpenData(nameSync, created), CloseBy::Seam);
    // Whoever finds the file next may write records into it.
    if (created && nameSync != NameSync::AtOnce) lock.NameUnsynced = true;
    if (fd.Fd < 0 && created) {
      // Made, but its name may not last: nothing may be written into it.
      LockRefusal refusal =
          CannotLockWith("golf cannot keep the name of the GOLF.DAT it made: ", errno);
      refusal.Message += ".";
      return refusal;
    }
    if (fd.Fd < 0) {
      // A link or a folder is refused as the check refuses it; no rights to write the data are
      // left to the open of the data file, which reports them.
      return NotOrdinary(CheckDataFile(name));
    }
    struct stat info {};
    if (SysFstat(fd.Fd, &info) != 0) {
      LockRefusal refusal = CannotLockWith("golf cannot lock GOLF.DAT: ", errno);
      refusal.Message += std::string(".") + FileNotChanged;
      return refusal;
    }
    if (auto misfit = DataFileMisfit(name, info)) return NotOrdinary(misfit);
    if (int error = LockWhole(fd.Fd)) {
      // Anyone who may read the file can hold a read lock on it; golf never writes past one.
      Holder holder = HeldElsewhere(error) ? BlockingLock(fd.Fd) : Holder{};
      fd.Close();
      if (CannotLock(error)) {
        // Said again at the end of the run, where it is not lost behind the screen.
        lock.Unlocked = true;
        return std::nullopt;
      }
      if (!HeldElsewhere(error)) {
        LockRefusal refusal = CannotLockWith("golf cannot lock GOLF.DAT: ", error);
        refusal.Message += std::string(".") + FileNotChanged;
        return refusal;
      }
      if (holder.Type == F_UNLCK) continue;  // gone meanwhile
      return InUseBy(holder, info);
    }
    // The lock counts only on the file the name still leads to.
    struct stat named {};
    if (SysLstat(name, &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
      lock.Fd = fd.Release();
      return std::nullopt;
    }
  }
  return InUse();
}

std::optional<std::string> UnlockedNotice(const RunLock& lock) {
  if (!lock.Unlocked) return std::nullopt;
  return "GOLF.DAT was not locked: its file system cannot lock files, so nothing kept a second "
         "copy of golf away from it during this run.";
}

std::optional<LockRefusal> LockHeldOnData() {
  const char* const name = DataFileName;
  int fd = SysOpen(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // A file system that cannot tell (ENOLCK) is left to the real run, as AcquireRunLock leaves it.
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool held = SysLock(fd, F_OFD_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
  Holder holder = held ? BlockingLock(fd) : Holder{};
  struct stat info {};
  const bool looked = SysFstat(fd, &info) == 0;
  SysClose(fd);
  if (holder.Type == F_UNLCK) return std::nullopt;
  if (!looked) return InUse();
  return InUseBy(holder, info);
}

int ReleaseRunLock(RunLock& lock) {
  // Under the lock still: golf may write records into the file once it is let go.
  const int error = lock.NameUnsynced ? SyncFolder(DataFileName) : 0;
  lock.NameUnsynced = false;
  Close(lock.Fd);
  Close(lock.Previous);
  return error;
}

int LockedFileNamed(const RunLock& lock) {
  if (lock.Fd < 0) return 0;
  struct stat locked {};
  struct stat named {};
  if (SysFstat(lock.Previous >= 0 ? lock.Previous : lock.Fd, &locked) != 0) return errno;
  if (SysLstat(DataFileName, &named) != 0) return errno == ENOENT ? ESTALE : errno;
  return named.st_dev == locked.st_dev && named.st_ino == locked.st_ino ? 0 : ESTALE;
}

std::optional<LockRefusal> MoveRunLock(RunLock& lock, int fd) {
  if (lock.Fd < 0) return std::nullopt;
  OwnedFd copy(SysDuplicate(fd), CloseBy::Seam);
  if (copy.Fd < 0) return CannotLockWith("golf cannot lock the new data file: ", errno);
  if (int error = LockWhole(copy.Fd)) {
    if (HeldElsewhere(error)) return InUse();
    return CannotLockWith("golf cannot lock the new data file: ", error);
  }
  Close(lock.Previous);
  lock.Previous = lock.Fd;
  lock.Fd = copy.Release();
  return std::nullopt;
}

void ReleasePreviousLock(RunLock& lock) {
  Close(lock.Previous);
}
