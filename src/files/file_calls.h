#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

// What CopyAccessList leaves out of the list it copies.
enum AccessListCut : unsigned {
  KeepWholeList = 0,
  NoOwningGroupRights = 1,  // the file's own group gets no rights (it could not keep the group)
  NoExecute = 2,            // nobody may run it (a file that only holds data)
};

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
  // stat(2): through a symbolic link.
  int (*Stat)(const char* path, struct stat* info);
  // readlink(2).
  ssize_t (*ReadLink)(const char* path, char* buffer, size_t size);
  // The descriptor is closed even when the call fails.
  int (*Close)(int fd);
  // rename(2), over a file of that name when there is one.
  int (*Rename)(const char* from, const char* to);
  int (*Unlink)(const char* path);
  // fcntl(2) with a record-lock command (F_OFD_SETLK, F_OFD_GETLK, F_GETLK).
  int (*Lock)(int fd, int command, struct flock* lock);
  // A second descriptor of the same open file (F_DUPFD_CLOEXEC): it shares the file's
  // open-description lock.
  int (*Duplicate)(int fd);
  // fchmod(2) and fchown(2): who may read and write a file.
  int (*Chmod)(int fd, mode_t mode);
  int (*Chown)(int fd, uid_t owner, gid_t group);
  // Gives to the file to the access list of the file from (acl_get_fd, acl_set_fd), less what
  // cut (AccessListCut bits) leaves out, when from has one beyond its mode bits, which also sets
  // to's permission bits. 1 when it was given, 0 when from has none (nothing is done), or -1
  // with errno.
  int (*CopyAccessList)(int from, int to, unsigned cut);
  // sync_file_range(2) asked to start writing the file's data, without waiting: only a hint,
  // which makes nothing durable.
  int (*StartWriteback)(int fd);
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
inline int SysStartWriteback(int fd) {
  return FileCalls.StartWriteback(fd);
}
inline int SysFstat(int fd, struct stat* info) {
  return FileCalls.Fstat(fd, info);
}
inline int SysLstat(const char* path, struct stat* info) {
  return FileCalls.Lstat(path, info);
}
inline int SysStat(const char* path, struct stat* info) {
  return FileCalls.Stat(path, info);
}
inline ssize_t SysReadLink(const char* path, char* buffer, size_t size) {
  return FileCalls.ReadLink(path, buffer, size);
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
inline int SysDuplicate(int fd) {
  return FileCalls.Duplicate(fd);
}
inline int SysChmod(int fd, mode_t mode) {
  return FileCalls.Chmod(fd, mode);
}
inline int SysChown(int fd, uid_t owner, gid_t group) {
  return FileCalls.Chown(fd, owner, group);
}
inline int SysCopyAccessList(int from, int to, unsigned cut) {
  return FileCalls.CopyAccessList(from, to, cut);
}
