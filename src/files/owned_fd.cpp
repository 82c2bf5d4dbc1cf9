/*
 * Closes the held descriptor at most once, on request or before a move assignment brings in
 * another.
 */
#include "files/owned_fd.h"

#include <unistd.h>

#include "files/file_calls.h"

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
  if (this != &other) {
    Close();
    By = other.By;
    Fd = other.Release();
  }
  return *this;
}

void OwnedFd::Close() {
  if (Fd < 0) return;
  if (By == CloseBy::Seam) {
    SysClose(Fd);
  } else {
    close(Fd);
  }
  Fd = -1;
}
