// A FUSE file system that can lose power. Every call passes through to a backing folder (the
// page cache, as the programs see it); beside it, the file system keeps what has reached the
// disk: a file's bytes as at its last fsync or fdatasync, and the names of the top folder as at
// its last fsync. When the power is cut (at the Nth call that changes something, on SIGUSR1, or
// when a file named by --control appears), every later call fails with EIO and the disk is
// written out three times, one folder a way of losing power:
//   forget/  what was not synced is gone: data and names;
//   zeros/   names and sizes as the programs left them, bytes the file gained since the last
//            sync read as zeros, bytes it had keep their old value (a journal of the metadata
//            only, as ext4's data=writeback);
//   torn/    names as the programs left them, every write kept but the last one of each file
//            since its sync, of which only the first half reached the disk.
//
// With --keep DIR (a folder on the backing folder's file system) and --mode WAY, SIGUSR2 after
// the cut brings the power back: the backing folder is made what the disk kept that way, every
// file on its own inode as after a reboot, and the calls go through again.
//
//   power_fs BACKING MOUNT [--cut-at N] [--image DIR] [--count FILE] [--control FILE]
//                          [--keep DIR --mode forget|zeros|torn]
//
// POWER_FS_TRACE set: each change is named on standard error, with its number. It runs in the
// foreground, one call at a time; unmount with fusermount3 -u. Only the top
// folder's names are kept apart: the programs under test make no sub-folders.

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A change made since the file's last sync: a write of bytes, or a new size.
struct Change {
  bool IsWrite = false;
  off_t Offset = 0;  // or the new size
  std::string Bytes;
};

// A file as the disk and the cache know it. Files are numbered by this program, not by the
// backing inode, which the backing file system gives again once a file is gone.
struct Node {
  std::string Disk;  // the bytes as at the last sync
  std::vector<Change> Unsynced;
  mode_t Mode = 0600;
};

struct State {
  int Backing = -1;
  int Keep = -1;     // a hard link to every file seen, named by its node: no inode goes
  std::string Mode;  // the way the power is lost when it comes back on SIGUSR2
  std::string Image;
  std::string CountFile;
  std::string Control;
  long CutAt = 0;  // 0: never by count
  long Changes = 0;
  bool Cut = false;
  std::map<long, Node> Nodes;
  std::map<ino_t, long> NodeOfInode;
  std::map<std::string, long> DiskNames;  // the top folder as at its last fsync
  long NextNode = 1;
  bool Trace = false;  // each change on standard error
};

State S;
std::atomic<bool> CutSignalled{false};
std::atomic<bool> PowerOnSignalled{false};

// The backing path of a FUSE path: relative to the backing folder's descriptor.
std::string Rel(const char* path) {
  std::string p = path;
  while (!p.empty() && p.front() == '/') p.erase(0, 1);
  return p.empty() ? "." : p;
}

bool TopLevel(const char* path) {
  return std::strchr(path + 1, '/') == nullptr;
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return bytes;
}

long NodeOf(ino_t inode) {
  auto found = S.NodeOfInode.find(inode);
  if (found != S.NodeOfInode.end()) return found->second;
  long node = S.NextNode++;
  S.NodeOfInode[inode] = node;
  S.Nodes[node];
  return node;
}

// A file made now: a new node even when the backing inode is one seen before.
long NewNode(ino_t inode, mode_t mode, int fd) {
  long node = S.NextNode++;
  S.NodeOfInode[inode] = node;
  S.Nodes[node].Mode = mode & 07777;
  if (S.Keep >= 0) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    linkat(AT_FDCWD, self.c_str(), S.Keep, std::to_string(node).c_str(), AT_SYMLINK_FOLLOW);
  }
  return node;
}

long NodeAt(const std::string& rel) {
  struct stat info {};
  if (fstatat(S.Backing, rel.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  return NodeOf(info.st_ino);
}

// The names of the top folder as they are now: name to node.
std::map<std::string, long> CacheNames() {
  std::map<std::string, long> names;
  int fd = openat(S.Backing, ".", O_RDONLY | O_DIRECTORY);
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (fstatat(S.Backing, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode)) continue;
    names[name] = NodeOf(info.st_ino);
    S.Nodes[names[name]].Mode = info.st_mode & 07777;
  }
  closedir(dir);
  return names;
}

void WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  fchmod(fd, mode);
  close(fd);
}

void Resize(std::string& bytes, off_t size) {
  bytes.resize(static_cast<size_t>(size), '\0');
}

// A write laid on the bytes, growing them as the file grows.
void Lay(std::string& bytes, off_t offset, const std::string& piece) {
  size_t end = static_cast<size_t>(offset) + piece.size();
  if (bytes.size() < end) bytes.resize(end, '\0');
  std::copy(piece.begin(), piece.end(), bytes.begin() + offset);
}

std::string Forgotten(const Node& node) {
  return node.Disk;
}

// What the disk allocated since the sync reads as zeros; bytes it held already keep their old
// value, since an overwrite in place never reads as zeros.
std::string Zeroed(const Node& node) {
  std::string bytes = node.Disk;
  for (const Change& change : node.Unsynced) {
    if (!change.IsWrite) {
      Resize(bytes, change.Offset);
    } else if (static_cast<size_t>(change.Offset) + change.Bytes.size() > bytes.size()) {
      Resize(bytes, change.Offset + static_cast<off_t>(change.Bytes.size()));
    }
  }
  return bytes;
}

std::string Torn(const Node& node) {
  std::string bytes = node.Disk;
  size_t last = node.Unsynced.size();
  for (size_t k = node.Unsynced.size(); k-- > 0;) {
    if (node.Unsynced[k].IsWrite) {
      last = k;
      break;
    }
  }
  for (size_t k = 0; k < node.Unsynced.size(); ++k) {
    const Change& change = node.Unsynced[k];
    if (!change.IsWrite) {
      Resize(bytes, change.Offset);
    } else if (k == last) {
      Lay(bytes, change.Offset, change.Bytes.substr(0, change.Bytes.size() / 2));
    } else {
      Lay(bytes, change.Offset, change.Bytes);
    }
  }
  return bytes;
}

void WriteImage(const std::string& way, const std::map<std::string, long>& names,
                std::string (*bytesOf)(const Node&)) {
  std::string folder = S.Image + "/" + way;
  mkdir(folder.c_str(), 0700);
  for (const auto& [name, node] : names) {
    const Node& n = S.Nodes[node];
    WriteFile(folder + "/" + name, bytesOf(n), n.Mode);
  }
}

void WriteCount() {
  if (S.CountFile.empty()) return;
  WriteFile(S.CountFile, std::to_string(S.Changes) + "\n", 0644);
}

void CutPower() {
  CutSignalled = false;
  if (S.Cut) return;
  S.Cut = true;
  if (!S.Image.empty()) {
    std::map<std::string, long> cache = CacheNames();
    WriteImage("forget", S.DiskNames, Forgotten);
    WriteImage("zeros", cache, Zeroed);
    WriteImage("torn", cache, Torn);
  }
  WriteCount();
  std::fprintf(stderr, "power_fs: power cut at change %ld\n", S.Changes);
}

// The power comes back: the backing folder becomes what the disk kept in the chosen way, each
// file the same inode as before the cut (as after a reboot: journals that name a file's device
// and inode still find it), and the calls go through again.
void PowerOn() {
  PowerOnSignalled = false;
  if (!S.Cut || S.Keep < 0) return;
  std::map<std::string, long> names = S.Mode == "forget" ? S.DiskNames : CacheNames();
  std::string (*bytesOf)(const Node&) = S.Mode == "zeros"  ? Zeroed
                                        : S.Mode == "torn" ? Torn
                                                           : Forgotten;
  for (const auto& [name, node] : CacheNames()) unlinkat(S.Backing, name.c_str(), 0);
  for (auto& [number, node] : S.Nodes) {
    std::string kept = std::to_string(number);
    int fd = openat(S.Keep, kept.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW);
    if (fd < 0) continue;
    node.Disk = bytesOf(node);
    size_t done = 0;
    while (done < node.Disk.size()) {
      ssize_t n = write(fd, node.Disk.data() + done, node.Disk.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    fchmod(fd, node.Mode);
    close(fd);
    node.Unsynced.clear();
  }
  for (const auto& [name, node] : names) {
    linkat(S.Keep, std::to_string(node).c_str(), S.Backing, name.c_str(), 0);
  }
  S.DiskNames = names;
  S.Cut = false;
  S.CutAt = 0;
  std::fprintf(stderr, "power_fs: power on, the disk as kept by way %s\n", S.Mode.c_str());
}

bool PowerCut() {
  if (S.Cut && PowerOnSignalled.load()) PowerOn();
  if (!S.Cut && CutSignalled.load()) CutPower();
  if (!S.Cut && !S.Control.empty() && access(S.Control.c_str(), F_OK) == 0) CutPower();
  return S.Cut;
}

// Before every call that changes something: counts it, and cuts the power in its place when it
// is the one asked for. False: fail the call with EIO.
bool Change(const char* call, const char* path) {
  if (PowerCut()) return false;
  ++S.Changes;
  if (S.Trace) std::fprintf(stderr, "power_fs: change %ld: %s %s\n", S.Changes, call, path);
  if (S.CutAt > 0 && S.Changes >= S.CutAt) {
    CutPower();
    return false;
  }
  return true;
}

int Fail() {
  return -errno;
}

int DoGetattr(const char* path, struct stat* info, fuse_file_info* file) {
  if (PowerCut()) return -EIO;
  int r = file != nullptr ? fstat(static_cast<int>(file->fh), info)
                          : fstatat(S.Backing, Rel(path).c_str(), info, AT_SYMLINK_NOFOLLOW);
  if (r != 0) return Fail();
  // The link kept aside is not one the programs made.
  if (S.Keep >= 0 && S_ISREG(info->st_mode) && info->st_nlink > 0) --info->st_nlink;
  return 0;
}

int DoReadlink(const char* path, char* buffer, size_t size) {
  if (PowerCut()) return -EIO;
  ssize_t n = readlinkat(S.Backing, Rel(path).c_str(), buffer, size - 1);
  if (n < 0) return Fail();
  buffer[n] = '\0';
  return 0;
}

int DoReaddir(const char* path, void* out, fuse_fill_dir_t fill, off_t, fuse_file_info*,
              fuse_readdir_flags) {
  if (PowerCut()) return -EIO;
  int fd = openat(S.Backing, Rel(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return Fail();
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return Fail();
  }
  while (dirent* entry = readdir(dir)) fill(out, entry->d_name, nullptr, 0, fuse_fill_dir_flags{});
  closedir(dir);
  return 0;
}

int DoOpen(const char* path, fuse_file_info* file) {
  if (PowerCut()) return -EIO;
  if ((file->flags & O_TRUNC) != 0 && !Change("open-truncate", path)) return -EIO;
  int fd = openat(S.Backing, Rel(path).c_str(), file->flags & ~O_NOFOLLOW);
  if (fd < 0) return Fail();
  file->fh = static_cast<uint64_t>(fd);
  if ((file->flags & O_TRUNC) != 0) {
    struct stat info {};
    fstat(fd, &info);
    S.Nodes[NodeOf(info.st_ino)].Unsynced.push_back({false, 0, {}});
  }
  return 0;
}

int DoCreate(const char* path, mode_t mode, fuse_file_info* file) {
  if (!Change("create", path)) return -EIO;
  struct stat before {};
  bool existed = fstatat(S.Backing, Rel(path).c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
  int fd = openat(S.Backing, Rel(path).c_str(), file->flags | O_CREAT, mode);
  if (fd < 0) return Fail();
  struct stat info {};
  fstat(fd, &info);
  if (!existed) NewNode(info.st_ino, info.st_mode, fd);
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int DoRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  if (PowerCut()) return -EIO;
  ssize_t n = pread(static_cast<int>(file->fh), buffer, size, offset);
  return n < 0 ? Fail() : static_cast<int>(n);
}

int DoWrite(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  if (!Change("write", path)) return -EIO;
  int fd = static_cast<int>(file->fh);
  // O_APPEND: the kernel gives the offset it thinks is the end; the backing file decides.
  struct stat info {};
  fstat(fd, &info);
  if ((file->flags & O_APPEND) != 0) offset = info.st_size;
  ssize_t n = pwrite(fd, buffer, size, offset);
  if (n < 0) return Fail();
  S.Nodes[NodeOf(info.st_ino)].Unsynced.push_back(
      {true, offset, std::string(buffer, static_cast<size_t>(n))});
  return static_cast<int>(n);
}

int DoTruncate(const char* path, off_t size, fuse_file_info* file) {
  if (!Change("truncate", path)) return -EIO;
  int fd = file != nullptr ? static_cast<int>(file->fh)
                           : openat(S.Backing, Rel(path).c_str(), O_WRONLY | O_NOFOLLOW);
  if (fd < 0) return Fail();
  int r = ftruncate(fd, size);
  int error = errno;
  struct stat info {};
  fstat(fd, &info);
  if (file == nullptr) close(fd);
  if (r != 0) return -error;
  S.Nodes[NodeOf(info.st_ino)].Unsynced.push_back({false, size, {}});
  return 0;
}

// The file's bytes reach the disk; its name does not.
int DoFsync(const char* path, int, fuse_file_info* file) {
  if (!Change("fsync", path)) return -EIO;
  int fd = static_cast<int>(file->fh);
  if (fsync(fd) != 0) return Fail();
  struct stat info {};
  fstat(fd, &info);
  Node& node = S.Nodes[NodeOf(info.st_ino)];
  // The descriptor may be open for writing only.
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  int reader = open(self.c_str(), O_RDONLY);
  if (reader < 0) return Fail();
  node.Disk = ReadAll(reader);
  close(reader);
  node.Unsynced.clear();
  return 0;
}

// The folder's names reach the disk (the top folder's; others are not kept apart).
int DoFsyncdir(const char* path, int, fuse_file_info*) {
  if (!Change("fsync-folder", path)) return -EIO;
  if (std::strcmp(path, "/") == 0) S.DiskNames = CacheNames();
  return 0;
}

int DoUnlink(const char* path) {
  if (!Change("unlink", path)) return -EIO;
  return unlinkat(S.Backing, Rel(path).c_str(), 0) == 0 ? 0 : Fail();
}

int DoRename(const char* from, const char* to, unsigned int flags) {
  if (!Change("rename", from)) return -EIO;
  return renameat2(S.Backing, Rel(from).c_str(), S.Backing, Rel(to).c_str(), flags) == 0 ? 0
                                                                                         : Fail();
}

int DoLink(const char* from, const char* to) {
  if (!Change("link", from)) return -EIO;
  return linkat(S.Backing, Rel(from).c_str(), S.Backing, Rel(to).c_str(), 0) == 0 ? 0 : Fail();
}

int DoSymlink(const char* target, const char* path) {
  if (!Change("symlink", path)) return -EIO;
  return symlinkat(target, S.Backing, Rel(path).c_str()) == 0 ? 0 : Fail();
}

int DoMkdir(const char* path, mode_t mode) {
  if (!Change("mkdir", path)) return -EIO;
  return mkdirat(S.Backing, Rel(path).c_str(), mode) == 0 ? 0 : Fail();
}

int DoRmdir(const char* path) {
  if (!Change("rmdir", path)) return -EIO;
  return unlinkat(S.Backing, Rel(path).c_str(), AT_REMOVEDIR) == 0 ? 0 : Fail();
}

int DoChmod(const char* path, mode_t mode, fuse_file_info* file) {
  if (!Change("chmod", path)) return -EIO;
  int r = file != nullptr ? fchmod(static_cast<int>(file->fh), mode)
                          : fchmodat(S.Backing, Rel(path).c_str(), mode, 0);
  if (r != 0) return Fail();
  long node = NodeAt(Rel(path));
  if (node != 0 && TopLevel(path)) S.Nodes[node].Mode = mode & 07777;
  return 0;
}

int DoChown(const char* path, uid_t owner, gid_t group, fuse_file_info* file) {
  if (!Change("chown", path)) return -EIO;
  int r = file != nullptr
              ? fchown(static_cast<int>(file->fh), owner, group)
              : fchownat(S.Backing, Rel(path).c_str(), owner, group, AT_SYMLINK_NOFOLLOW);
  return r == 0 ? 0 : Fail();
}

int DoUtimens(const char* path, const timespec times[2], fuse_file_info* file) {
  if (!Change("utimens", path)) return -EIO;
  int r = file != nullptr ? futimens(static_cast<int>(file->fh), times)
                          : utimensat(S.Backing, Rel(path).c_str(), times, AT_SYMLINK_NOFOLLOW);
  return r == 0 ? 0 : Fail();
}

int DoStatfs(const char*, struct statvfs* info) {
  return fstatvfs(S.Backing, info) == 0 ? 0 : Fail();
}

int DoRelease(const char*, fuse_file_info* file) {
  close(static_cast<int>(file->fh));
  return 0;
}

void* DoInit(fuse_conn_info*, fuse_config* config) {
  config->use_ino = 1;
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  // Every write the programs make comes here as it is made, in one piece.
  config->direct_io = 1;
  // A file removed or renamed over while open goes at once, not to a hidden name, as on a disk.
  config->hard_remove = 1;
  return nullptr;
}

void DoDestroy(void*) {
  if (!S.Cut) WriteCount();
}

void OnCutSignal(int) {
  CutSignalled = true;
}
void OnPowerOnSignal(int) {
  PowerOnSignalled = true;
}

// What is in the backing folder at the start has reached the disk.
void TakeDisk() {
  S.DiskNames = CacheNames();
  for (const auto& [name, node] : S.DiskNames) {
    int fd = openat(S.Backing, name.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) continue;
    S.Nodes[node].Disk = ReadAll(fd);
    if (S.Keep >= 0) linkat(S.Backing, name.c_str(), S.Keep, std::to_string(node).c_str(), 0);
    close(fd);
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: power_fs BACKING MOUNT [--cut-at N] [--image DIR] [--count FILE] "
               "[--control FILE] [--keep DIR --mode forget|zeros|torn]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  std::string backing = argv[1];
  std::string mount = argv[2];
  std::string keep;
  for (int k = 3; k < argc; k += 2) {
    if (k + 1 >= argc) return Usage();
    std::string option = argv[k];
    std::string value = argv[k + 1];
    if (option == "--cut-at") {
      S.CutAt = std::strtol(value.c_str(), nullptr, 10);
    } else if (option == "--image") {
      S.Image = value;
    } else if (option == "--count") {
      S.CountFile = value;
    } else if (option == "--keep") {
      keep = value;
    } else if (option == "--mode") {
      S.Mode = value;
    } else if (option == "--control") {
      S.Control = value;
    } else {
      return Usage();
    }
  }
  // fuse_main leaves the working folder: every path is made whole first.
  for (std::string* path : {&backing, &mount, &keep, &S.Image, &S.CountFile, &S.Control}) {
    if (path->empty() || path->front() == '/') continue;
    char* cwd = getcwd(nullptr, 0);
    *path = std::string(cwd) + "/" + *path;
    std::free(cwd);
  }
  S.Backing = open(backing.c_str(), O_RDONLY | O_DIRECTORY);
  if (S.Backing < 0) {
    std::perror(backing.c_str());
    return 1;
  }
  if (!keep.empty()) {
    S.Keep = open(keep.c_str(), O_RDONLY | O_DIRECTORY);
    if (S.Keep < 0) {
      std::perror(keep.c_str());
      return 1;
    }
  }
  S.Trace = std::getenv("POWER_FS_TRACE") != nullptr;
  TakeDisk();
  struct sigaction action {};
  action.sa_handler = OnCutSignal;
  sigaction(SIGUSR1, &action, nullptr);
  action.sa_handler = OnPowerOnSignal;
  sigaction(SIGUSR2, &action, nullptr);

  fuse_operations ops{};
  ops.getattr = DoGetattr;
  ops.readlink = DoReadlink;
  ops.mkdir = DoMkdir;
  ops.unlink = DoUnlink;
  ops.rmdir = DoRmdir;
  ops.symlink = DoSymlink;
  ops.rename = DoRename;
  ops.link = DoLink;
  ops.chmod = DoChmod;
  ops.chown = DoChown;
  ops.truncate = DoTruncate;
  ops.open = DoOpen;
  ops.read = DoRead;
  ops.write = DoWrite;
  ops.statfs = DoStatfs;
  ops.release = DoRelease;
  ops.fsync = DoFsync;
  ops.readdir = DoReaddir;
  ops.fsyncdir = DoFsyncdir;
  ops.init = DoInit;
  ops.destroy = DoDestroy;
  ops.create = DoCreate;
  ops.utimens = DoUtimens;

  std::vector<std::string> args = {argv[0], "-f", "-s", "-o", "fsname=power_fs", mount};
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  return fuse_main(static_cast<int>(pointers.size()), pointers.data(), &ops, nullptr);
}
