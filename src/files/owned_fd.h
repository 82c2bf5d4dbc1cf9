#pragma once

// A descriptor owned by one scope and closed when the scope ends, on every path out of it.

// How the descriptor is closed: through the file-call seam, as one opened through it is, or
// straight, for a descriptor whose close can lose nothing (a folder synced, a file only read),
// which is then no file call of its own.
enum class CloseBy { Seam, System };

struct OwnedFd {
  int Fd = -1;
  CloseBy By = CloseBy::Seam;

  OwnedFd() = default;
  OwnedFd(int fd, CloseBy by) : Fd(fd), By(by) {}
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  OwnedFd(OwnedFd&& other) noexcept : Fd(other.Release()), By(other.By) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  ~OwnedFd() { Close(); }

  // Hands the descriptor over to whoever keeps it now; -1 is left behind.
  int Release() {
    int fd = Fd;
    Fd = -1;
    return fd;
  }
  // Closes it now; its result is not looked at (a close that matters is CloseFile's).
  void Close();
};
