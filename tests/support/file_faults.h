#pragma once

// TEST HOOKS at the system-call seam of the file layer (files/file_calls.h), for every file of
// the process; all off unless a test sets them. Linking this library puts its calls into the
// seam; the shipped programs never link it. Each system call is one file call.

#include <functional>

enum class PowerLoss {
  Off,
  DropUnsynced,   // a crash loses every write and every name not yet synced
  TearLastWrite,  // the same, but the latest unsynced write is kept in part (its first half)
  // Every unsynced write is lost, but a file it made longer keeps its new size, the new bytes
  // zero: what ext4 with data=writeback keeps of an append.
  KeepSizeLoseData,
};

// The calls FailAtCall may be narrowed to.
enum class FileCallKind { Any, Write, Sync, Lock, Rename };

struct FileTestHooks {
  long Calls = 0;               // file calls made so far
  long CrashAtCall = 0;         // not 0: the process ends (_exit) at this call, before making it
  bool TearCrashWrite = false;  // a write the crash falls on is made in part (its first half)
  long FailAtCall = 0;          // not 0: this call fails with FailError instead of being made
  int FailError = 0;
  // Not Any: the first call of this kind from FailAtCall on is the one that fails (a write is a
  // write in place or an append).
  FileCallKind FailKind = FileCallKind::Any;
  bool FailLaterCalls = false;  // every call after it fails too: a disk that has died
  PowerLoss PowerLossMode = PowerLoss::Off;
  // Not empty: called right after each rename that was made, before the program goes on, as
  // another process would act in that moment.
  std::function<void()> AfterRename;
  // Not empty: called before and after each read, as another process writing the file meanwhile
  // would act (call is the read's number among the file calls).
  std::function<void(long call)> BeforeRead;
  std::function<void(long call)> AfterRead;
  // Not empty: called before each lock call is made, as another process would act between the
  // open of a file and its lock.
  std::function<void()> BeforeLock;
  // Not 0: Act is called before this call is made, as another process would act in that moment.
  long ActAtCall = 0;
  std::function<void()> Act;
};
extern FileTestHooks FileHooks;
constexpr int CrashExitStatus = 86;  // the exit status of the crash hook

// Clears the hooks and forgets what the power-loss mode remembered.
void ResetFileHooks();
// The next call of this kind fails with error; the calls before it are made.
void FailNextCall(FileCallKind kind, int error);
// Under a power-loss mode: undoes what was written, created, renamed or removed and not yet
// synced, as a power cut would. The crash hook calls it before the process ends.
void SimulatePowerLoss();
