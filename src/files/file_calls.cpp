/*
 * Holds the system calls for files in a table of function pointers, so that callers can go through
 * FileCalls instead of naming the calls. Most entries are the system's own functions; the wrappers
 * fix a signature or add a choice. They keep the system's convention of -1 with the reason in
 * errno.
 */
#include "files/file_calls.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// open takes variable arguments; this gives it one fixed signature. The mode matters only when the
// flags create a file.
int OpenCall(const char* path, int flags, mode_t mode) {
  return open(path, flags, mode);
}

ssize_t AppendCall(int fd, const void* bytes, size_t count) {
  return write(fd, bytes, count);
}

// fdatasync brings a file's data to the disk, with the metadata needed to read it back, such as a
// new size; a directory gets the full fsync.
int SyncCall(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  return S_ISDIR(info.st_mode) ? fsync(fd) : fdatasync(fd);
}

int StartWritebackCall(int fd) {
#if defined(__linux__)
  // A length of 0 means up to the end of the file. This starts the writing without waiting for it,
  // so it does not replace SyncCall.
  return sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  return 0;
#endif
}

int LockCall(int fd, int command, struct flock* lock) {
  return fcntl(fd, command, lock);
}

int DuplicateCall(int fd) {
  // Takes the lowest free descriptor, closed on exec from the start, so no program started
  // meanwhile inherits it.
  return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// The entry's rights less what the cut leaves out; -1 on failure.
int CutEntry(acl_entry_t entry, unsigned cut) {
  acl_tag_t tag = ACL_UNDEFINED_TAG;
  acl_permset_t rights = nullptr;
  if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &rights) != 0) return -1;
  // The rights belong to the entry inside the list, so clearing them here changes the list itself.
  if ((cut & NoOwningGroupRights) && tag == ACL_GROUP_OBJ && acl_clear_perms(rights) != 0) {
    return -1;
  }
  if ((cut & NoExecute) && acl_delete_perm(rights, ACL_EXECUTE) != 0) return -1;
  return acl_set_permset(entry, rights);
}

// Returns 1 when an extended list was copied, 0 when there is nothing beyond the mode bits, and -1
// on failure. At 0 the target is left untouched, so the mode, and any cut to it, is the caller's
// to set.
int CopyAccessListCall(int from, int to, unsigned cut) {
  acl_t list = acl_get_fd(from);
  if (list == nullptr) {
    // A file system without access lists has only the mode to copy.
    return errno == ENOTSUP ? 0 : -1;
  }
  // 0: the list says no more than the mode bits.
  const int extended = acl_equiv_mode(list, nullptr);
  int result = extended < 0 ? -1 : 0;
  if (extended == 1) {
    acl_entry_t entry = nullptr;
    for (int got = acl_get_entry(list, ACL_FIRST_ENTRY, &entry); got == 1 && result == 0;
         got = acl_get_entry(list, ACL_NEXT_ENTRY, &entry)) {
      result = CutEntry(entry, cut);
    }
    // A cut list gets its mask worked out anew from its entries; an uncut one keeps the mask it
    // came with. The call may reallocate the list, hence its address.
    if (result == 0 && cut != KeepWholeList) result = acl_calc_mask(&list);
    if (result == 0) result = acl_set_fd(to, list);
  }
  // acl_free may change errno, which the caller needs for the failure's reason.
  int error = errno;
  acl_free(list);
  errno = error;
  return result != 0 ? -1 : extended == 1 ? 1 : 0;
}

}  // namespace

// The entries are matched by position, so their order must follow the members of FileCallTable.
constexpr FileCallTable SystemFileCalls = {OpenCall,
                                           pread,
                                           pwrite,
                                           AppendCall,
                                           ftruncate,
                                           SyncCall,
                                           fstat,
                                           lstat,
                                           stat,
                                           readlink,
                                           close,
                                           rename,
                                           unlink,
                                           LockCall,
                                           DuplicateCall,
                                           fchmod,
                                           fchown,
                                           CopyAccessListCall,
                                           StartWritebackCall};

// Set before any code runs, so even constructors of other globals can use it; unlike
// SystemFileCalls, its entries can be replaced at run time.
constinit FileCallTable FileCalls = SystemFileCalls;
