#include "records/journal.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "records/data_file.h"

namespace {

constexpr uint8_t Magic[8] = {'G', 'O', 'L', 'F', 'J', 'N', 'L', '1'};
constexpr size_t NumberOffset = 8;
constexpr size_t ImageOffset = 12;
constexpr size_t CheckOffset = ImageOffset + GolferRecordLength;
static_assert(CheckOffset + 4 == JournalLength);

uint32_t Crc32(const uint8_t* bytes, size_t count) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= uint32_t(at[i]) << (8 * i);
  return value;
}

// Cleaning up on the way to a failure report: nothing here fails again.
void RemoveQuietly(FileTable& files, const std::string& journal) {
  try {
    CloseFile(files, JournalFileNumber);
  } catch (const Failure&) {
  }
  try {
    DeleteFile(journal);
  } catch (const Failure&) {
  }
}

bool RecordIs(FileTable& files, int32_t recordNumber, const RecordBytes& image) {
  try {
    RecordBytes now{};
    GetRecord(files, DataFileNumber, recordNumber, now.data(), GolferRecordLength);
    return now == image;
  } catch (const Failure&) {
    return false;
  }
}

void WriteJournal(FileTable& files, const std::string& journal, const JournalEntry& entry) {
  OpenRecordFile(files, journal, JournalFileNumber, JournalLength);
  // Made new each time: a longer leftover under the name would read as one cut short.
  if (FileLength(files, JournalFileNumber) != 0) {
    CloseFile(files, JournalFileNumber);
    DeleteFile(journal);
    OpenRecordFile(files, journal, JournalFileNumber, JournalLength);
  }
  JournalBytes bytes = EncodeJournal(entry);
  // Synced before it returns; the file's name was synced in its folder when it was created.
  PutRecord(files, JournalFileNumber, 1, bytes.data(), JournalLength);
  CloseFile(files, JournalFileNumber);
}

}  // namespace

JournalBytes EncodeJournal(const JournalEntry& entry) {
  JournalBytes bytes{};
  std::copy(std::begin(Magic), std::end(Magic), bytes.begin());
  PutWord(&bytes[NumberOffset], uint32_t(entry.RecordNumber));
  std::copy(entry.OldImage.begin(), entry.OldImage.end(), bytes.begin() + ImageOffset);
  PutWord(&bytes[CheckOffset], Crc32(bytes.data(), CheckOffset));
  return bytes;
}

std::optional<JournalEntry> ReadJournal(const uint8_t* bytes, size_t length) {
  if (length != JournalLength) return std::nullopt;
  if (!std::equal(std::begin(Magic), std::end(Magic), bytes)) return std::nullopt;
  if (GetWord(bytes + CheckOffset) != Crc32(bytes, CheckOffset)) return std::nullopt;
  JournalEntry entry;
  entry.RecordNumber = int32_t(GetWord(bytes + NumberOffset));
  if (entry.RecordNumber < 1 || entry.RecordNumber > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  std::copy_n(bytes + ImageOffset, GolferRecordLength, entry.OldImage.begin());
  return entry;
}

std::string JournalNameFor(const std::string& dataFileName) {
  size_t slash = dataFileName.rfind('/');
  return (slash == std::string::npos ? "" : dataFileName.substr(0, slash + 1)) + "GOLF.JNL";
}

void RewriteRecord(FileTable& files, int32_t recordNumber, const RecordBytes& bytes) {
  JournalEntry entry{recordNumber, {}};
  GetRecord(files, DataFileNumber, recordNumber, entry.OldImage.data(), GolferRecordLength);
  // The same bytes again cannot be torn into anything else.
  if (entry.OldImage == bytes) {
    PutRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
    return;
  }

  const std::string journal = JournalNameFor(files.Open.at(DataFileNumber).Name);
  try {
    WriteJournal(files, journal, entry);
  } catch (const Failure&) {
    RemoveQuietly(files, journal);
    throw;
  }
  try {
    PutRecord(files, DataFileNumber, recordNumber, bytes.data(), GolferRecordLength);
  } catch (const Failure&) {
    // The journal stays where the old record may not be back, so that the next start puts it
    // back; a journal for a file that has gone would be put into the wrong one.
    if (FileReplaced(files, DataFileNumber) || RecordIs(files, recordNumber, entry.OldImage)) {
      RemoveQuietly(files, journal);
    }
    throw;
  }
  try {
    DeleteFile(journal);
  } catch (const Failure& failure) {
    // The rewrite is reported as failed, so the old record goes back; a journal still there
    // holds the same.
    try {
      PutRecord(files, DataFileNumber, recordNumber, entry.OldImage.data(), GolferRecordLength);
    } catch (const Failure&) {
      Fail(failure.Message, failure.Place + "; GOLF.DAT could not be put back at record " +
                                std::to_string(recordNumber));
    }
    throw;
  }
}

void RecoverJournal(FileTable& files) {
  const std::string journal = "GOLF.JNL";
  if (!FileExists(journal)) return;
  OpenRecordFile(files, journal, JournalFileNumber, JournalLength);
  std::optional<JournalEntry> entry;
  if (FileLength(files, JournalFileNumber) == JournalLength) {
    JournalBytes bytes{};
    GetRecord(files, JournalFileNumber, 1, bytes.data(), JournalLength);
    entry = ReadJournal(bytes.data(), bytes.size());
  }
  CloseFile(files, JournalFileNumber);

  if (entry) {
    OpenRecordFile(files, "GOLF.DAT", DataFileNumber, GolferRecordLength);
    // A record beyond the file's whole records cannot have been this file's.
    if (entry->RecordNumber <= FileLength(files, DataFileNumber) / GolferRecordLength) {
      PutRecord(files, DataFileNumber, entry->RecordNumber, entry->OldImage.data(),
                GolferRecordLength);
    }
    CloseFile(files, DataFileNumber);
  }
  // Only once the old record is on the disk: a start cut off before this does it again.
  DeleteFile(journal);
}
