/*
 * Reads a data file as whole records of fixed size. Open it, read until the outcome is no longer
 * Record, then close; the source carries the descriptor and the counts between the calls.
 */
#include "export/export_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> OpenExportSource(const std::string& path, ExportSource& source) {
  source = ExportSource{};
  source.Path = path;
  // Non-blocking, so that a FIFO given by mistake is refused below instead of waiting for a
  // writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    // close may change errno, so the reason is saved first.
    int error = errno;
    close(fd);
    return "cannot open " + path + ": " + std::strerror(error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    return path + " is not a regular file";
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  source.Fd = fd;
  return std::nullopt;
}

ReadOutcome ReadNextRecord(ExportSource& source, RecordBytes& bytes, std::string& error) {
  size_t got = 0;
  // One read may return fewer bytes than asked for, so it is repeated until the record is full or
  // the file ends.
  while (got < bytes.size()) {
    ssize_t n = read(source.Fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + source.Path + ": " + std::strerror(errno);
      return ReadOutcome::Error;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // A file that ends on a record boundary leaves 0 here.
  if (got < bytes.size()) {
    source.TailBytes = got;
    return ReadOutcome::End;
  }
  ++source.RecordsRead;
  return ReadOutcome::Record;
}

void CloseExportSource(ExportSource& source) {
  if (source.Fd >= 0) close(source.Fd);
  // With -1 stored, a second call closes nothing.
  source.Fd = -1;
}
