// Whole files read to be looked at: one read loop for files and streams, the bound kept as the
// bytes arrive.

#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "files/file_calls.h"
#include "files/owned_fd.h"

namespace {

constexpr size_t Chunk = 65536;

// Appends what fits under the bound; false once the bound is passed.
bool Take(WholeFile& file, const char* bytes, size_t count, size_t largest) {
  if (count > largest - file.Bytes.size()) {
    file.Bytes.append(bytes, largest - file.Bytes.size());
    file.Problem = ReadProblem::TooLarge;
    return false;
  }
  file.Bytes.append(bytes, count);
  return true;
}

WholeFile Refused(ReadProblem problem, int error = 0) {
  WholeFile file;
  file.Problem = problem;
  file.Error = error;
  return file;
}

// Opens the file as the rules say, without waiting on a FIFO, and looks at it; why not, when it
// cannot. Nothing here changes data, so the open, the reads and the close stay out of the
// file-call seam; the look at the file goes through it, so that a test can make it fail.
std::optional<WholeFile> OpenToRead(const std::string& path, const ReadRules& rules, OwnedFd& fd,
                                    struct stat& info) {
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!rules.FollowLinks) flags |= O_NOFOLLOW;
  fd = OwnedFd(open(path.c_str(), flags), CloseBy::System);
  if (fd.Fd < 0) {
    if (errno == ELOOP && !rules.FollowLinks) return Refused(ReadProblem::Link);
    return Refused(errno == ENOENT ? ReadProblem::Missing : ReadProblem::CannotOpen, errno);
  }
  if (SysFstat(fd.Fd, &info) != 0) return Refused(ReadProblem::CannotLook, errno);
  return std::nullopt;
}

}  // namespace

WholeFile ReadFileInPieces(const std::string& path, const ReadRules& rules,
                           const std::function<bool(std::string_view)>& take,
                           const std::function<void(int64_t)>& sized) {
  OwnedFd fd;
  struct stat info {};
  if (std::optional<WholeFile> refused = OpenToRead(path, rules, fd, info)) return *refused;
  if (rules.RegularOnly && !S_ISREG(info.st_mode)) return Refused(ReadProblem::NotRegular);
  if (S_ISDIR(info.st_mode)) return Refused(ReadProblem::Folder);
  // From here on a read waits for its bytes, as from a pipe it must.
  fcntl(fd.Fd, F_SETFL, fcntl(fd.Fd, F_GETFL) & ~O_NONBLOCK);
  WholeFile file;
  if (S_ISREG(info.st_mode)) file.Size = int64_t(info.st_size);
  if (sized) sized(file.Size);
  char chunk[Chunk];
  while (true) {
    ssize_t n = read(fd.Fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.Problem = ReadProblem::CannotRead;
      file.Error = errno;
      return file;
    }
    if (n == 0 || !take(std::string_view(chunk, size_t(n)))) return file;
  }
}

namespace {

// Up to count bytes from offset, fewer only at the end of the file; -1 with errno on a failure.
ssize_t ReadPiece(int fd, char* bytes, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = SysRead(fd, bytes + done, count - done, offset + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += size_t(n);
  }
  return ssize_t(done);
}

}  // namespace

WholeFile ReadSteadyPieces(const std::string& path, const ReadRules& rules, size_t pieceLength,
                           int tries, const std::function<void(int64_t, std::string&)>& settle,
                           const std::function<bool(std::string_view)>& take) {
  OwnedFd fd;
  struct stat info {};
  if (std::optional<WholeFile> refused = OpenToRead(path, rules, fd, info)) return *refused;
  if (!S_ISREG(info.st_mode)) {
    return Refused(S_ISDIR(info.st_mode) ? ReadProblem::Folder : ReadProblem::NotRegular);
  }
  WholeFile file;
  file.Size = int64_t(info.st_size);
  std::string last(pieceLength, '\0');
  std::string again(pieceLength, '\0');
  for (off_t offset = 0;; offset += off_t(pieceLength)) {
    ssize_t length = ReadPiece(fd.Fd, last.data(), pieceLength, offset);
    bool steady = false;
    for (int read = 1; length >= 0 && read < tries && !steady; ++read) {
      const ssize_t next = ReadPiece(fd.Fd, again.data(), pieceLength, offset);
      steady = next == length && last.compare(0, size_t(length), again, 0, size_t(length)) == 0;
      length = next;
      last.swap(again);
    }
    if (length < 0) {
      file.Problem = ReadProblem::CannotRead;
      file.Error = errno;
      return file;
    }
    if (!steady) {
      file.Problem = ReadProblem::Unsteady;
      return file;
    }
    last.resize(size_t(length));
    settle(int64_t(offset), last);
    if (length > 0 && !take(last)) return file;
    last.resize(pieceLength);
    if (size_t(length) < pieceLength) return file;
  }
}

WholeFile ReadWholeFile(const std::string& path, const ReadRules& rules) {
  WholeFile kept;
  // Room for the whole file from the start: a file of megabytes (a posting log of years) grown
  // piece by piece would be copied and faulted in again at each doubling.
  WholeFile file = ReadFileInPieces(
      path, rules,
      [&](std::string_view piece) { return Take(kept, piece.data(), piece.size(), rules.Largest); },
      [&](int64_t size) {
        if (size > 0) kept.Bytes.reserve(std::min(size_t(size), rules.Largest));
      });
  if (file.Problem == ReadProblem::None) file.Problem = kept.Problem;
  file.Bytes = std::move(kept.Bytes);
  return file;
}

WholeFile ReadWholeStream(std::istream& in, size_t largest) {
  WholeFile file;
  char chunk[Chunk];
  while (in) {
    in.read(chunk, sizeof chunk);
    if (!Take(file, chunk, size_t(in.gcount()), largest)) return file;
  }
  if (in.bad()) file.Problem = ReadProblem::CannotRead;
  return file;
}

std::string ReadProblemText(const std::string& name, const WholeFile& file) {
  const std::string reason = file.Error != 0 ? std::string(": ") + std::strerror(file.Error) : "";
  switch (file.Problem) {
    case ReadProblem::None:
      return "";
    case ReadProblem::Missing:
    case ReadProblem::CannotOpen:
      return "cannot open " + name + reason;
    case ReadProblem::Link:
      return name +
             " is a symbolic link, which is not followed: only a file of its own under "
             "that name is read or written";
    case ReadProblem::CannotLook:
      return "cannot look at " + name + reason;
    case ReadProblem::Folder:
      return name + " is a folder, not a file";
    case ReadProblem::NotRegular:
      return name + " is not a regular file";
    case ReadProblem::CannotRead:
      return "cannot read " + name + reason;
    case ReadProblem::TooLarge:
      return name + " is too large";
    case ReadProblem::Unsteady:
      return name + " kept changing while it was read (a part of it never read twice alike): " +
             "nothing after that part was written; try again";
  }
  return "";
}
