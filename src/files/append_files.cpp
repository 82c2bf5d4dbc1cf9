// Text files written from their end: lines, each whole or not there at all.

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_calls.h"
#include "files/file_layer.h"
#include "files/owned_fd.h"

using namespace file_layer;

void OpenAppendFile(FileTable& files, const std::string& name, int fileNumber, NameSync nameSync) {
  // With O_APPEND the system puts each write at the file's current end, whatever the position.
  OpenNumbered(files, name, fileNumber, 0, O_WRONLY | O_APPEND, "OpenAppendFile", nameSync);
}

void EndPartialLine(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "EndPartialLine");
  const std::string place = Place("EndPartialLine", file.Name);
  off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), place);
  // An empty file has no line to end, and no last byte at size - 1 to read.
  if (size == 0) return;
  // The file is open for appending only: its last byte is read through a name of its own.
  OwnedFd reader(SysOpen(file.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                 CloseBy::Seam);
  // O_NOFOLLOW makes the opening fail if the name is now a symbolic link, and O_NONBLOCK keeps it
  // from waiting on a FIFO.
  if (reader.Fd < 0) Fail(NameErrorMessage(errno, file.Name), place);
  uint8_t last = 0;
  int readError = ReadAll(reader.Fd, &last, 1, size - 1);
  reader.Close();
  if (readError != 0) Fail(TransferErrorMessage(readError), place);
  if (last == '\n') return;
  const uint8_t end[] = {'\r', '\n'};
  int error = WriteAll(file.Fd, end, sizeof end, 0, true);
  // Synced whatever the file's SyncEachWrite says, unlike the lines of WriteFields.
  if (error == 0) error = DataSync(file.Fd);
  if (error != 0) {
    // The size taken before the write is what the file goes back to, so a half-written line end
    // does not stay.
    if (Restore(file.Fd, size, 0, {})) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error), place + ", which could not be put back",
         FailureKind::NotPutBack);
  }
}

// Removes what follows the last line end, or completes it with a line end when whole accepts it as
// a full line. Returns true only when something was cut; an empty file, one that ends in a line
// end and a completed line all give false.
bool CutPartialLine(FileTable& files, int fileNumber, bool (*whole)(std::string_view line)) {
  OpenFile& file = FindOpen(files, fileNumber, "CutPartialLine");
  const std::string place = Place("CutPartialLine", file.Name);
  const off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), place);
  if (size == 0) return false;
  // The file is open for appending only: its end is read through a name of its own, from the
  // back, a piece at a time, until the last line end.
  OwnedFd reader(SysOpen(file.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                 CloseBy::Seam);
  if (reader.Fd < 0) Fail(NameErrorMessage(errno, file.Name), place);
  // What is read must be the file that is cut.
  struct stat open {};
  struct stat read {};
  if (SysFstat(file.Fd, &open) != 0 || SysFstat(reader.Fd, &read) != 0) {
    Fail(TransferErrorMessage(errno), place);
  }
  // Device and inode together identify a file. If the name now leads to another one, a position
  // found there would cut this one in the wrong place.
  if (open.st_dev != read.st_dev || open.st_ino != read.st_ino) {
    Fail("File removed or replaced", place);
  }
  constexpr off_t Piece = 4096;
  std::vector<uint8_t> bytes(static_cast<size_t>(Piece));
  off_t keep = 0;
  // A keep of 0 means no line end found yet, which is unambiguous because the place after a line
  // end is at least 1. With 10000 bytes and the last line end at offset 5000, the pieces start at
  // 5904 and 1808, and keep becomes 5001. With no line end at all, keep stays 0 and the whole file
  // is the partial line.
  for (off_t end = size; end > 0 && keep == 0;) {
    const off_t from = end > Piece ? end - Piece : 0;
    if (int error = ReadAll(reader.Fd, bytes.data(), size_t(end - from), from); error != 0) {
      Fail(TransferErrorMessage(error), place);
    }
    for (off_t at = end; at > from && keep == 0; --at) {
      if (bytes[size_t(at - 1 - from)] == '\n') keep = at;
    }
    end = from;
  }
  if (keep == size) return false;
  // The tail is read again in one go, since it may span several pieces; here it would be the 4999
  // bytes from 5001 on.
  std::string last(size_t(size - keep), '\0');
  if (int error = ReadAll(reader.Fd, reinterpret_cast<uint8_t*>(last.data()), last.size(), keep);
      error != 0) {
    Fail(TransferErrorMessage(error), place);
  }
  reader.Close();
  if (whole != nullptr && whole(last)) {
    EndPartialLine(files, fileNumber);
    return false;
  }
  int error = 0;
  // A truncation interrupted by a signal is tried again; any other error ends the loop.
  while (SysTruncate(file.Fd, keep) != 0) {
    if (errno == EINTR) continue;
    error = errno;
    break;
  }
  // The cut is reported only after it has been synced.
  if (error == 0) error = DataSync(file.Fd);
  if (error != 0) Fail(TransferErrorMessage(error), place);
  return true;
}

void WriteFields(FileTable& files, int fileNumber, const std::vector<std::string>& lines) {
  OpenFile& file = FindOpen(files, fileNumber, "WriteFields");
  // Lines go only into files without a fixed record length.
  if (file.RecordLength != 0) Fail("Bad file mode", Place("WriteFields", file.Name));
  std::string text;
  // The lines are joined first so that they go out in one WriteAll and are undone together. No
  // lines write nothing, but one empty line still writes its line end.
  for (const std::string& line : lines) text += line + "\r\n";
  if (text.empty()) return;

  const std::string place = Place("WriteFields", file.Name);
  off_t oldSize = SizeOf(file.Fd);
  if (oldSize < 0) Fail(TransferErrorMessage(errno), place);
  int error =
      WriteAll(file.Fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0, true);
  if (error == 0 && file.SyncEachWrite) error = DataSync(file.Fd);
  // A failed sync is undone like a failed write, so after an error none of the lines should
  // remain.
  if (error != 0) {
    // No half line is left behind.
    if (Restore(file.Fd, oldSize, 0, {})) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error), place + ", which could not be put back",
         FailureKind::NotPutBack);
  }
}
