#pragma once

#include <optional>
#include <string>

// Checks made before the terminal is taken over; each gives the message to show on standard
// error when the program must not go on.

// Refuses a data file that is not an ordinary file of this folder: a symbolic link, a folder, a
// FIFO or a device, or a file with more than one link (a name in another folder, through which
// another copy of golf could write it). A missing file passes: it will be created empty.
std::optional<std::string> CheckDataFile(const std::string& path);

// The lock that keeps a second copy of the program away from the same data: a write lock on the
// open description of GOLF.DAT, which only someone who may write the data can take, held until
// the process ends. No lock file is made; GOLF.DAT is created empty when missing.
struct RunLock {
  int Fd = -1;            // GOLF.DAT, locked; -1 on a file system that cannot lock
  int Previous = -1;      // the data file the lock was moved from, held until it has lost its name
  bool Unlocked = false;  // the file system cannot lock at all: the run goes on without it
};

// The lock of this run, taken by main.
extern RunLock ProgramLock;

// Why the lock was not taken; the decisions test the kind, the message is shown.
enum class LockRefusalKind {
  NotOrdinary,  // GOLF.DAT is a link, a folder, a FIFO, a device or has more than one name
  HeldByGolf,   // another copy of golf holds it
  HeldByOther,  // another program holds a lock of any kind on it
  CannotLock,   // the lock failed for another reason
};

struct LockRefusal {
  LockRefusalKind Kind = LockRefusalKind::CannotLock;
  std::string Message;
  // HeldByGolf: "golf" or "golf-import" where the holder could be seen, otherwise empty.
  std::string Holder;
};

// Refuses to start while anyone else holds a lock of any kind on GOLF.DAT, naming the holder
// where the system can tell; only a file system that cannot lock (ENOLCK, EOPNOTSUPP) lets the
// run go on without the lock, and then UnlockedNotice says so.
std::optional<LockRefusal> AcquireRunLock(RunLock& lock);
// What standard error says at the end of a run made without the lock; nothing for a locked run.
std::optional<std::string> UnlockedNotice(const RunLock& lock);
// What AcquireRunLock would refuse with for a lock someone holds on GOLF.DAT, found without
// taking one or creating the file (a dry run's answer); nothing when it is free or missing.
std::optional<LockRefusal> LockHeldOnData();
void ReleaseRunLock(RunLock& lock);

// For a data file replaced by a rename (the purge): locks the new file, open for writing as fd,
// before it takes the name GOLF.DAT, and keeps the old one locked until ReleasePreviousLock is
// called once the rename is done; so a copy started meanwhile finds one or the other locked. A
// run without the lock stays without it.
std::optional<LockRefusal> MoveRunLock(RunLock& lock, int fd);
void ReleasePreviousLock(RunLock& lock);

// Refuses a data file of more whole records than the key index can hold; the file is only looked
// at. A missing file passes: it will be created empty.
std::optional<std::string> CheckCapacity(const std::string& path);
