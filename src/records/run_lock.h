#pragma once

#include <optional>
#include <string>

#include "files/files.h"

// The run lock: what keeps two programs from writing the same GOLF.DAT at once. golf holds it
// for its whole run, golf-import while it changes the file.

// A write lock on the open description of GOLF.DAT, which only someone who may write the data can
// take, held until it is released or the process ends. No lock file is made; GOLF.DAT is created
// empty when missing.
struct RunLock {
  int Fd = -1;            // GOLF.DAT, locked; -1 on a file system that cannot lock
  int Previous = -1;      // the data file the lock was moved from, held until it has lost its name
  bool Unlocked = false;  // the file system cannot lock at all: the run goes on without it
  // GOLF.DAT was made new for the lock and its name is not yet on the disk: ReleaseRunLock syncs
  // the folder, unless a replace's rename has done so first.
  bool NameUnsynced = false;
};

// Why the lock was not taken; the decisions test the kind, the message is shown.
enum class LockRefusalKind {
  NotOrdinary,         // GOLF.DAT is a link, a folder, a FIFO, a device or has more than one name
  HeldByGolfOrImport,  // another copy of golf, or golf-import while it writes, holds it
  HeldByOther,         // another program holds a lock of any kind on it
  CannotLock,          // the lock failed for another reason
};

struct LockRefusal {
  LockRefusalKind Kind = LockRefusalKind::CannotLock;
  std::string Message;
  // HeldByGolfOrImport: "golf" or "golf-import" where the holder could be seen, otherwise empty.
  std::string Holder;
};

// Refuses to start while anyone else holds a lock of any kind on GOLF.DAT, naming the holder
// where the system can tell; only a file system that cannot lock (ENOLCK, EOPNOTSUPP) lets the
// run go on without the lock, and then UnlockedNotice says so. The lock is on the file the name
// leads to once it is taken: a file renamed over GOLF.DAT between the open and the lock is opened
// and locked again. A GOLF.DAT made new has its name synced AtOnce, or, WithFolder, by the
// replace that renames a new file over it or else as the lock is released, before anyone else
// can take it (golf-import, which replaces or releases).
std::optional<LockRefusal> AcquireRunLock(RunLock& lock, NameSync nameSync = NameSync::AtOnce);
// What standard error says at the end of a run made without the lock; nothing for a locked run.
std::optional<std::string> UnlockedNotice(const RunLock& lock);
// What AcquireRunLock would refuse with for a lock someone holds on GOLF.DAT, found without
// taking one or creating the file (a dry run's answer); nothing when it is free or missing.
std::optional<LockRefusal> LockHeldOnData();
// The errno of a folder sync that failed (a GOLF.DAT made new whose name may not last), or 0.
int ReleaseRunLock(RunLock& lock);

// 0 while GOLF.DAT is the file the lock is on, or, while it moves, the one it moves from (always
// for a run without the lock); ESTALE when the name leads to another file or to none, or the
// errno of a look that failed.
int LockedFileNamed(const RunLock& lock);

// For a data file replaced by a rename (the purge): locks the new file, open for writing as fd,
// before it takes the name GOLF.DAT, and keeps the old one locked until ReleasePreviousLock is
// called once the rename is done; so a copy started meanwhile finds one or the other locked. A
// run without the lock stays without it.
std::optional<LockRefusal> MoveRunLock(RunLock& lock, int fd);
void ReleasePreviousLock(RunLock& lock);
