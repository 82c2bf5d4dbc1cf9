#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

// The system calls of the file layer. Each is one file call for the test hooks of files.h: it
// may be made to fail, the process may be ended at it, and under the power-loss mode what it
// changes is remembered until a sync makes it last. Every call the file layer makes to the
// system that can lose or change data goes through here.

// open(2); with O_CREAT it must be O_EXCL, so that a created file is known to be new.
int SysOpen(const char* path, int flags, mode_t mode = 0);
ssize_t SysRead(int fd, void* bytes, size_t count, off_t offset);
ssize_t SysWrite(int fd, const void* bytes, size_t count, off_t offset);
ssize_t SysAppend(int fd, const void* bytes, size_t count);
int SysTruncate(int fd, off_t size);
// fdatasync for a file, fsync for a folder.
int SysSync(int fd);
int SysFstat(int fd, struct stat* info);
int SysLstat(const char* path, struct stat* info);
// The descriptor is closed even when the call is made to fail.
int SysClose(int fd);
// renameat2 within the current folder; noReplace refuses an existing target.
int SysRename(const char* from, const char* to, bool noReplace);
int SysUnlink(const char* path);
