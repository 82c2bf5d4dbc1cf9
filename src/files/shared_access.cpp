// Who may use a file golf makes: no one the data file does not let in, and everyone it does.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/file_calls.h"
#include "files/file_layer.h"
#include "files/owned_fd.h"

namespace file_layer {

AccessResult MatchAccess(int fd, int modelFd, const struct stat& model, bool withOwner) {
  AccessResult result;
  struct stat now {};
  if (SysFstat(fd, &now) != 0) return {result.Kept, errno};
  // Only the superuser gives a file away; anyone may give it a group of their own.
  const uid_t owner = withOwner ? model.st_uid : uid_t(-1);
  if (SysChown(fd, owner, model.st_gid) != 0) {
    if (errno != EPERM) return {result.Kept, errno};
    result.Kept.Owner = !withOwner || now.st_uid == model.st_uid;
    if (!withOwner || SysChown(fd, uid_t(-1), model.st_gid) != 0) {
      if (errno != EPERM) return {result.Kept, errno};
      result.Kept.Group = now.st_gid == model.st_gid;
    }
  }
  // After the owner and group, which clear the set-id bits. A file that only holds data is no
  // program and sets no id.
  mode_t mode = model.st_mode & (withOwner ? 07777 : 0666);
  unsigned cut = withOwner ? KeepWholeList : NoExecute;
  if (!result.Kept.Group) {
    mode &= mode_t(~(S_IRWXG | S_ISGID));
    cut |= NoOwningGroupRights;
  }
  // The mode's group bits of a file with an access list are its mask, not the group's rights: the
  // list, which sets the permission bits too, comes before any of them, so that the file is
  // never open to the group meanwhile.
  const int listed = modelFd >= 0 ? SysCopyAccessList(modelFd, fd, cut) : 0;
  if (listed < 0) return {result.Kept, errno};
  if (listed == 0 && SysChmod(fd, mode) != 0) return {result.Kept, errno};
  if (listed > 0 && (mode & 07000) != 0) {
    if (SysFstat(fd, &now) != 0) return {result.Kept, errno};
    if (SysChmod(fd, (now.st_mode & 0777) | (mode & 07000)) != 0) return {result.Kept, errno};
  }
  return result;
}

int ShareAccess(int fd, const std::string& model) {
  // Read for its access list; closing a file only read loses nothing.
  OwnedFd file(SysOpen(model.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
               CloseBy::System);
  struct stat info {};
  if (file.Fd >= 0) {
    if (SysFstat(file.Fd, &info) != 0) return errno;
  } else {
    // No model yet: the file keeps the mode it was made with.
    if (errno == ENOENT) return 0;
    // One that cannot be read still shows its mode and group.
    if (errno != EACCES || SysLstat(model.c_str(), &info) != 0) return errno;
  }
  if (!S_ISREG(info.st_mode)) return 0;
  return MatchAccess(fd, file.Fd, info, false).Error;
}

}  // namespace file_layer

using namespace file_layer;

AccessKept TakeAccessOf(FileTable& files, int fileNumber, int modelFileNumber) {
  OpenFile& file = FindRecordFile(files, fileNumber, "TakeAccessOf");
  const std::string place = Place("TakeAccessOf", file.Name);
  OpenFile& model = FindOpen(files, modelFileNumber, "TakeAccessOf");
  struct stat info {};
  if (SysFstat(model.Fd, &info) != 0) Fail(TransferErrorMessage(errno), place);
  AccessResult result = MatchAccess(file.Fd, model.Fd, info, true);
  if (result.Error != 0) Fail(TransferErrorMessage(result.Error), place);
  return result.Kept;
}
