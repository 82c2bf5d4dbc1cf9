/*
 * Reads the golfer file into decoded records and swaps a complete replacement into its place.
 * LookAtDataFile reads without the run lock; LockDataFile takes the lock, recovers the journal and
 * reads through the file table; ReplaceDataFile writes the new records to a second file and
 * renames it over the first. The lock and the open files pass between these calls in LockedData,
 * so ReplaceDataFile belongs after a LockDataFile that reported no problem, and ReleaseDataFile
 * ends the sequence, after a refusal too.
 */
#include "import/data_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "records/data_file.h"
#include "records/journal.h"
#include "records/key_index.h"

namespace {

const char* const NewName = "GOLFIMP.DAT";

// Bytes after the last whole record are counted, not decoded: three record lengths plus 5 bytes
// give three records and a TailBytes of 5.
void Decode(const std::vector<uint8_t>& bytes, DataRead& read) {
  size_t whole = bytes.size() / GolferRecordLength;
  read.TailBytes = bytes.size() % GolferRecordLength;
  for (size_t i = 0; i < whole; ++i) {
    RecordBytes one;
    std::copy_n(bytes.begin() + long(i * GolferRecordLength), GolferRecordLength, one.begin());
    read.Records.push_back(DecodeRecord(one));
  }
}

bool TooMany(DataRead& read, long long records) {
  if (records <= IndexCapacity) return false;
  read.Problem = DataProblem::TooMany;
  read.Message = std::string(DataFileName) + " holds " + std::to_string(records) +
                 " records; golf can keep at most " + std::to_string(IndexCapacity);
  return true;
}

}  // namespace

DataRead LookAtDataFile() {
  DataRead read;
  if (auto misfit = CheckDataFile(DataFileName)) {
    read.Problem = DataProblem::Unreadable;
    read.Message = *misfit;
    return read;
  }
  // O_NONBLOCK keeps the open from waiting on a named pipe, and O_NOFOLLOW makes a symbolic link
  // of this name an error.
  int fd = open(DataFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file is no problem here: the result is the same as for an empty one, with no
    // records.
    if (errno == ENOENT) return read;
    read.Problem = DataProblem::Unreadable;
    read.Message = std::string("cannot read ") + DataFileName + ": " + std::strerror(errno);
    return read;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (true) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.Problem = DataProblem::Unreadable;
      // The message is built before close, which may overwrite errno.
      read.Message = std::string("cannot read ") + DataFileName + ": " + std::strerror(errno);
      close(fd);
      return read;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    // Tested after each chunk, so an oversized file is given up soon after it passes the limit and
    // not once it is wholly in memory.
    if (TooMany(read, (long long)(bytes.size() / GolferRecordLength))) {
      close(fd);
      return read;
    }
  }
  close(fd);
  Decode(bytes, read);
  return read;
}

DataRead LockDataFile(LockedData& data) {
  DataRead read;
  if (auto misfit = CheckDataFile(DataFileName)) {
    read.Problem = DataProblem::Unreadable;
    read.Message = *misfit;
    return read;
  }
  if (auto refusal = AcquireRunLock(data.Lock)) {
    // A file that is not an ordinary one is refused here as the check refuses it.
    read.Problem =
        refusal->find("in use") != std::string::npos ? DataProblem::InUse : DataProblem::Unreadable;
    read.Message = *refusal;
    return read;
  }
  try {
    // Recovery needs the lock and must come before the read, or the records could be those of a
    // half-finished change.
    read.JournalNotice = RecoverJournal(data.Files);
    GolferStore store;
    OpenDataFile(data.Files, store, DataFileName);
    const int32_t length = FileLength(data.Files, DataFileNumber);
    // This return leaves the file open and the lock held; ReleaseDataFile lets go of both.
    if (TooMany(read, length / GolferRecordLength)) return read;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    const int32_t whole = length / GolferRecordLength;
    if (whole > 0) GetRecords(data.Files, DataFileNumber, 1, whole, bytes.data());
    Decode(bytes, read);
    read.TailBytes = size_t(length % GolferRecordLength);
  } catch (const Failure& failure) {
    read.Problem = DataProblem::Unreadable;
    read.Message = failure.Message + " " + failure.Place;
  }
  return read;
}

void ReplaceDataFile(LockedData& data, const std::vector<GolferRecord>& records) {
  FileTable& files = data.Files;
  std::vector<uint8_t> bytes;
  for (const GolferRecord& record : records) {
    RecordBytes one = EncodeRecord(record);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  try {
    // What an interrupted import left is not part of this one.
    DiscardFile(files, NewName);
    // The whole file is one record of its own length: one write and one sync.
    const int length = bytes.empty() ? GolferRecordLength : int(bytes.size());
    OpenRecordFile(files, NewName, NewDataFileNumber, length);
    // With no records the file is opened with the ordinary record length but nothing is put in it.
    if (!bytes.empty()) PutRecord(files, NewDataFileNumber, 1, bytes.data(), length);
    // A copy of golf started meanwhile finds the old file or the new one locked.
    if (auto refusal = MoveRunLock(data.Lock, files.Open.at(NewDataFileNumber).Fd)) {
      Fail(*refusal, std::string("in golf-import ") + NewName);
    }
    CloseFile(files, DataFileNumber);
    CloseFile(files, NewDataFileNumber);
  } catch (const Failure&) {
    // The files are closed before the new one is discarded, and the first failure is the one
    // passed on, even when the discard fails too.
    CloseAllFiles(files);
    try {
      DiscardFile(files, NewName);
    } catch (const Failure&) {
      // GOLF.DAT is as it was; a leftover GOLFIMP.DAT is removed by the next import.
    }
    throw;
  }
  // Outside the try block: a failure of the rename itself does not discard the new file here.
  ReplaceFile(files, NewName, DataFileName);
  // The old file's lock is held until the new file bears the name, so there is no moment when
  // neither is locked.
  ReleasePreviousLock(data.Lock);
}

void ReleaseDataFile(LockedData& data) {
  CloseAllFiles(data.Files);
  ReleaseRunLock(data.Lock);
}
