// Opening a file by name, made new when missing: the one way every program here creates a file.

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "files/file_calls.h"
#include "files/file_layer.h"
#include "files/owned_fd.h"

using namespace file_layer;

namespace {

// Where a symbolic link leads, one step, as a name to open: a relative target is read from the
// link's own folder. Empty when the name is no link.
std::string LinkTarget(const std::string& name) {
  struct stat link {};
  if (SysLstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return "";
  char target[PATH_MAX];
  ssize_t length = SysReadLink(name.c_str(), target, sizeof target);
  if (length <= 0 || size_t(length) >= sizeof target) return "";
  std::string to(target, size_t(length));
  if (to[0] == '/' || name.find('/') == std::string::npos) return to;
  return FolderOf(name) + "/" + to;
}

// Made new, given the model's access (a file that cannot take it is removed again) and its name
// synced as asked; -1 with errno. Made says whether the file stays, whatever the result.
int CreateNew(const std::string& name, int flags, const Creation& how, bool& made) {
  // Its maker's alone until it has the model's access: never more open than the model.
  const mode_t mode = how.AccessModel.empty() ? how.Mode : how.Mode & 0600;
  // Closed straight when it cannot be made right: nothing was written to it.
  OwnedFd created(SysOpen(name.c_str(), flags | O_CREAT | O_EXCL, mode), CloseBy::System);
  if (created.Fd < 0) return -1;
  int error = how.AccessModel.empty() ? 0 : ShareAccess(created.Fd, how.AccessModel);
  if (error != 0) {
    created.Close();
    SysUnlink(name.c_str());
  }
  made = error == 0;
  if (error == 0 && how.Sync == NameSync::AtOnce) error = SyncFolder(name);
  if (error != 0) {
    created.Close();
    errno = error;
    return -1;
  }
  return created.Release();
}

}  // namespace

int OpenOrCreate(const std::string& name, int flags, const Creation& how, bool* created) {
  std::string path = name;
  // Each try follows one more link to a missing file, where that is asked.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = SysOpen(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    bool made = false;
    fd = CreateNew(path, flags, how, made);
    if (created) *created = made;
    if (fd >= 0 || made || errno != EEXIST) return fd;
    // O_EXCL never follows a link: the file a named link leads to is made by its own name.
    if (how.ThroughLink && (flags & O_NOFOLLOW) == 0) {
      std::string target = LinkTarget(path);
      if (!target.empty()) path = target;
    }
  }
  errno = EEXIST;
  return -1;
}
