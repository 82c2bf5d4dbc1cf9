#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

// The system calls of the file layer, each through one indirection so that a test can stand
// between the file layer and the system (tests/support/file_faults.h). Every call the program
// makes to the system that can lose or change data, or that takes the run lock, goes through
// here.
struct FileCallTable {
  // open(2); with O_CREAT it must be O_EXCL, so that a created file is known to be new.
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Read)(int fd, void* bytes, size_t count, off_t offset);
  ssize_t (*Write)(int fd, const void* bytes, size_t count, off_t offset);
  ssize_t (*Append)(int fd, const void* bytes, size_t count);
  int (*Truncate)(int fd, off_t size);
  // fdatasync for a file, fsync for a folder.
  int (*Sync)(int fd);
  int (*Fstat)(int fd, struct stat* info);
  int (*Lstat)(const char* path, struct stat* info);
  // The descriptor is closed even when the call fails.
  int (*Close)(int fd);
  // rename(2), over a file of that name when there is one.
  int (*Rename)(const char* from, const char* to);
  int (*Unlink)(const char* path);
  // fcntl(2) with a record-lock command (F_OFD_SETLK, F_OFD_GETLK, F_GETLK).
  int (*Lock)(int fd, int command, struct flock* lock);
  // fchmod(2) and fchown(2): who may read and write a file.
  int (*Chmod)(int fd, mode_t mode);
  int (*Chown)(int fd, uid_t owner, gid_t group);
};

// The calls themselves.
extern const FileCallTable SystemFileCalls;
// The calls the file layer makes: the system's unless a test has put its own in.
extern FileCallTable FileCalls;

inline int SysOpen(const char* path, int flags, mode_t mode = 0) {
  return FileCalls.Open(path, flags, mode);
}
inline ssize_t SysRead(int fd, void* bytes, size_t count, off_t offset) {
  return FileCalls.Read(fd, bytes, count, offset);
}
inline ssize_t SysWrite(int fd, const void* bytes, size_t count, off_t offset) {
  return FileCalls.Write(fd, bytes, count, offset);
}
inline ssize_t SysAppend(int fd, const void* bytes, size_t count) {
  return FileCalls.Append(fd, bytes, count);
}
inline int SysTruncate(int fd, off_t size) {
  return FileCalls.Truncate(fd, size);
}
inline int SysSync(int fd) {
  return FileCalls.Sync(fd);
}
inline int SysFstat(int fd, struct stat* info) {
  return FileCalls.Fstat(fd, info);
}
inline int SysLstat(const char* path, struct stat* info) {
  return FileCalls.Lstat(path, info);
}
inline int SysClose(int fd) {
  return FileCalls.Close(fd);
}
inline int SysRename(const char* from, const char* to) {
  return FileCalls.Rename(from, to);
}
inline int SysUnlink(const char* path) {
  return FileCalls.Unlink(path);
}
inline int SysLock(int fd, int command, struct flock* lock) {
  return FileCalls.Lock(fd, command, lock);
}
inline int SysChmod(int fd, mode_t mode) {
  return FileCalls.Chmod(fd, mode);
}
inline int SysChown(int fd, uid_t owner, gid_t group) {
  return FileCalls.Chown(fd, owner, group);
}
