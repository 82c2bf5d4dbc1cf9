// Record files: fixed-length records read and written by number, with the size this program
// believes the file has, so that a file changed by another program is not written over.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "files/file_calls.h"
#include "files/file_layer.h"

using namespace file_layer;

namespace {

// The folder is dropped from the message: in "data/GOLF.DAT" the slash is at 4, so the text starts
// at 5. A name without a slash is used whole.
std::string ChangedElsewhere(const OpenFile& file) {
  size_t slash = file.Name.rfind('/');
  return file.Name.substr(slash == std::string::npos ? 0 : slash + 1) +
         " was changed by another program";
}

// Writes count bytes at offset of a record file with the failure rules of PutRecord.
void PutBytes(OpenFile& file, const uint8_t* buffer, size_t count, off_t offset,
              int32_t recordNumber) {
  const std::string place = Place("PutRecord", file.Name);

  // What the write may change, so that a failure can leave the file as it was.
  off_t oldSize = SizeOf(file.Fd);
  if (oldSize < 0) Fail(TransferErrorMessage(errno), place);
  // Compared before anything is written, so a mismatch leaves the file as the other program made
  // it. A device has KnownSize -1 and skips the check.
  if (file.KnownSize >= 0 && oldSize != file.KnownSize) Fail(ChangedElsewhere(file), place);
  std::vector<uint8_t> before;
  // Only bytes that already exist need saving. With an old size of 300, offset 256 and count 128,
  // before holds 44 bytes; the other 84 lie past the old end, which oldSize records for Restore. A
  // write that starts at or past the end saves nothing.
  if (oldSize > offset) {
    before.resize(size_t(std::min<off_t>(oldSize - offset, off_t(count))));
    if (int error = ReadAll(file.Fd, before.data(), before.size(), offset)) {
      Fail(TransferErrorMessage(error), place);
    }
  }

  int error = WriteAll(file.Fd, buffer, count, offset, false);
  if (error == 0 && file.SyncEachWrite) error = DataSync(file.Fd);
  // The record is stored only if the name still leads to the file it went to. The look notes
  // the change time the write gave the file.
  int64_t changed = -1;
  if (error == 0 && file.SyncEachWrite) error = CheckName(file, &changed);
  // Leaves without Restore: the bytes went to a file the name no longer leads to.
  if (error == NameLost) Fail("File removed or replaced", place);
  if (error != 0) {
    // KnownSize and SeenRecords are updated only further down, so after a successful undo they
    // still describe the file.
    if (Restore(file.Fd, oldSize, offset, before)) Fail(TransferErrorMessage(error), place);
    Fail(TransferErrorMessage(error),
         place + ", which could not be put back at record " + std::to_string(recordNumber),
         FailureKind::NotPutBack);
  }
  // A write inside the file does not shorten it: in a file of 1024 bytes, 128 bytes at 256 end at
  // 384 and the size stays 1024, while 128 bytes at 1024 make it 1152.
  if (file.KnownSize >= 0) file.KnownSize = std::max<int64_t>(oldSize, offset + off_t(count));
  // Unnoted (a batch synced later), the next write only looks closer.
  file.KnownChange = changed;
  // PutRecords comes through here too; a run of several records is longer than RecordLength and is
  // not split into images.
  if (file.RememberRecords && count == size_t(file.RecordLength)) {
    file.SeenRecords[recordNumber].assign(buffer, buffer + count);
  }
}

}  // namespace

void OpenRecordFile(FileTable& files, const std::string& name, int fileNumber, int recordLength,
                    NameSync nameSync) {
  // A length of 0 marks a text file in the table, and FindRecordFile would refuse the file on
  // every later call.
  if (recordLength <= 0) Fail("Illegal function call", Place("OpenRecordFile", name));
  OpenNumbered(files, name, fileNumber, recordLength, O_RDWR, "OpenRecordFile", nameSync);
}

void OpenPrivateRecordFile(FileTable& files, const std::string& name, int fileNumber,
                           int recordLength, NameSync nameSync) {
  if (recordLength <= 0) Fail("Illegal function call", Place("OpenRecordFile", name));
  OpenNumbered(files, name, fileNumber, recordLength, O_RDWR, "OpenRecordFile", nameSync,
               Sharing::Private);
}

void GetRecord(FileTable& files, int fileNumber, int32_t recordNumber, uint8_t* buffer,
               int length) {
  OpenFile& file = FindRecordFile(files, fileNumber, "GetRecord");
  if (recordNumber < 1) Fail("Bad record number", Place("GetRecord", file.Name));
  // Clamped so that a transfer cannot run into the next record; a negative length becomes 0.
  size_t count = size_t(std::clamp(length, 0, file.RecordLength));
  // Records count from 1: with a record length of 128, record 3 starts at byte 256.
  off_t offset = off_t(recordNumber - 1) * file.RecordLength;
  int error = ReadAll(file.Fd, buffer, count, offset);
  if (error != 0) Fail(TransferErrorMessage(error), Place("GetRecord", file.Name));
  if (file.RememberRecords && count == size_t(file.RecordLength)) {
    file.SeenRecords[recordNumber].assign(buffer, buffer + count);
  }
}

// The buffer must hold count times the record length. No images are kept here, even for a file
// with RememberRecords set.
void GetRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                uint8_t* buffer) {
  OpenFile& file = FindRecordFile(files, fileNumber, "GetRecord");
  if (firstRecord < 1) Fail("Bad record number", Place("GetRecord", file.Name));
  if (count <= 0) return;
  off_t offset = off_t(firstRecord - 1) * file.RecordLength;
  int error = ReadAll(file.Fd, buffer, size_t(count) * size_t(file.RecordLength), offset);
  if (error != 0) Fail(TransferErrorMessage(error), Place("GetRecord", file.Name));
}

void PutRecord(FileTable& files, int fileNumber, int32_t recordNumber, const uint8_t* buffer,
               int length) {
  OpenFile& file = FindRecordFile(files, fileNumber, "PutRecord");
  if (recordNumber < 1) Fail("Bad record number", Place("PutRecord", file.Name));
  size_t count = size_t(std::clamp(length, 0, file.RecordLength));
  // A length shorter than the record writes only its first bytes; what the file already holds
  // after them stays.
  PutBytes(file, buffer, count, off_t(recordNumber - 1) * file.RecordLength, recordNumber);
}

void PutRecords(FileTable& files, int fileNumber, int32_t firstRecord, int32_t count,
                const uint8_t* buffer) {
  OpenFile& file = FindRecordFile(files, fileNumber, "PutRecord");
  if (firstRecord < 1) Fail("Bad record number", Place("PutRecord", file.Name));
  if (count <= 0) return;
  // The run is one write with one undo, so a failure at any record puts all of them back, and the
  // message names firstRecord.
  PutBytes(file, buffer, size_t(count) * size_t(file.RecordLength),
           off_t(firstRecord - 1) * file.RecordLength, firstRecord);
}

void CheckSizeUnchanged(FileTable& files, int fileNumber, const char* operation) {
  OpenFile& file = FindRecordFile(files, fileNumber, operation);
  off_t size = SizeOf(file.Fd);
  if (size < 0) Fail(TransferErrorMessage(errno), Place(operation, file.Name));
  // Only the size is compared; a change that keeps it shows in FileUntouched, through the change
  // time.
  if (file.KnownSize >= 0 && size != file.KnownSize) {
    Fail(ChangedElsewhere(file), Place(operation, file.Name));
  }
}

int32_t FileLength(FileTable& files, int fileNumber) {
  OpenFile& file = FindOpen(files, fileNumber, "FileLength");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileLength", file.Name));
  }
  if (!S_ISREG(info.st_mode)) return 0;
  // Capped, not wrapped: a file of 3000000000 bytes gives 2147483647 instead of a negative number.
  return int32_t(std::min<off_t>(info.st_size, std::numeric_limits<int32_t>::max()));
}

bool FileUntouched(FileTable& files, int fileNumber) {
  OpenFile& file = FindRecordFile(files, fileNumber, "FileUntouched");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("FileUntouched", file.Name));
  }
  if (!S_ISREG(info.st_mode)) return true;
  // After a write with SyncEachWrite off, KnownChange is -1, so this is false until NoteFileAsSeen
  // or a synced write notes a time.
  return int64_t(info.st_size) == file.KnownSize && ChangeTime(info) == file.KnownChange;
}

void NoteFileAsSeen(FileTable& files, int fileNumber) {
  OpenFile& file = FindRecordFile(files, fileNumber, "NoteFileAsSeen");
  struct stat info {};
  if (SysFstat(file.Fd, &info) != 0) {
    Fail(TransferErrorMessage(errno), Place("NoteFileAsSeen", file.Name));
  }
  // KnownSize is left alone, so a file of another size still does not count as untouched.
  file.KnownChange = ChangeTime(info);
}

void RememberRecords(FileTable& files, int fileNumber) {
  // Nothing is read now: a record has no image until its next whole transfer.
  FindRecordFile(files, fileNumber, "RememberRecords").RememberRecords = true;
}

const std::vector<uint8_t>* LastSeenRecord(FileTable& files, int fileNumber, int32_t recordNumber) {
  OpenFile& file = FindRecordFile(files, fileNumber, "LastSeenRecord");
  auto it = file.SeenRecords.find(recordNumber);
  // The pointer leads into the table's own copy: the next whole transfer of this record overwrites
  // it, and closing the file ends it.
  return it == file.SeenRecords.end() ? nullptr : &it->second;
}
