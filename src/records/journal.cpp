#include "records/journal.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "records/checksum.h"
#include "records/data_file.h"
#include "records/little_endian.h"
#include "records/program_files.h"

namespace {

constexpr uint8_t OldMagic[8] = {'G', 'O', 'L', 'F', 'J', 'N', 'L', '1'};
constexpr uint8_t Magic[8] = {'G', 'O', 'L', 'F', 'J', 'N', 'L', '2'};
constexpr size_t NumberOffset = 8;
constexpr size_t ImageOffset = 12;
constexpr size_t NewImageOffset = ImageOffset + GolferRecordLength;
static_assert(NewImageOffset + 4 == OldJournalLength);
static_assert(NewImageOffset + GolferRecordLength + 4 == JournalLength);
// The unit a disk writes whole; a cut write leaves each one old, new, or cut within it.
constexpr int64_t SectorLength = 512;

// Cleaning up on the way to a failure report: nothing here fails again.
void RemoveQuietly(FileTable& files, const std::string& journal) {
  IgnoringFailure([&] { CloseFile(files, JournalFileNumber); });
  IgnoringFailure([&] { DeleteFile(journal); });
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
  PutRecord(files, JournalFileNumber, 1, bytes.data(), int(bytes.size()));
  CloseFile(files, JournalFileNumber);
}

}  // namespace

JournalBytes EncodeJournal(const JournalEntry& entry) {
  const bool old = !entry.NewImage.has_value();
  JournalBytes bytes(old ? OldJournalLength : JournalLength);
  std::copy(std::begin(old ? OldMagic : Magic), std::end(old ? OldMagic : Magic), bytes.begin());
  PutLittleEndian<uint32_t>(&bytes[NumberOffset], uint32_t(entry.RecordNumber));
  std::copy(entry.OldImage.begin(), entry.OldImage.end(), bytes.begin() + ImageOffset);
  if (!old) {
    std::copy(entry.NewImage->begin(), entry.NewImage->end(), bytes.begin() + NewImageOffset);
  }
  size_t check = bytes.size() - 4;
  PutLittleEndian<uint32_t>(&bytes[check], Crc32(bytes.data(), check));
  return bytes;
}

std::optional<JournalEntry> ReadJournal(const uint8_t* bytes, size_t length) {
  bool old =
      length == OldJournalLength && std::equal(std::begin(OldMagic), std::end(OldMagic), bytes);
  bool current = length == JournalLength && std::equal(std::begin(Magic), std::end(Magic), bytes);
  if (!old && !current) return std::nullopt;
  size_t check = length - 4;
  if (GetLittleEndian<uint32_t>(bytes + check) != Crc32(bytes, check)) return std::nullopt;
  JournalEntry entry;
  entry.RecordNumber = int32_t(GetLittleEndian<uint32_t>(bytes + NumberOffset));
  if (entry.RecordNumber < 1 || entry.RecordNumber > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  std::copy_n(bytes + ImageOffset, GolferRecordLength, entry.OldImage.begin());
  if (current) {
    entry.NewImage.emplace();
    std::copy_n(bytes + NewImageOffset, GolferRecordLength, entry.NewImage->begin());
  }
  return entry;
}

bool WrittenByJournalledWrite(const JournalEntry& entry, const RecordBytes& record,
                              int64_t recordOffset) {
  // A journal of the earlier format cannot tell; it is trusted as the version that wrote it did.
  if (!entry.NewImage) return true;
  const RecordBytes& before = entry.OldImage;
  const RecordBytes& after = *entry.NewImage;
  // True when [from, to) is one image up to some point and the other (or the same) after it.
  auto cutBetween = [&](size_t from, size_t to, const RecordBytes& first,
                        const RecordBytes& second) {
    size_t i = from;
    while (i < to && record[i] == first[i]) ++i;
    while (i < to && record[i] == second[i]) ++i;
    return i == to;
  };
  size_t from = 0;
  while (from < record.size()) {
    int64_t sectorEnd = (recordOffset + int64_t(from)) / SectorLength * SectorLength + SectorLength;
    size_t to = std::min(record.size(), size_t(sectorEnd - recordOffset));
    if (!cutBetween(from, to, after, before) && !cutBetween(from, to, before, after)) return false;
    from = to;
  }
  return true;
}

std::string JournalNameFor(const std::string& dataFileName) {
  size_t slash = dataFileName.rfind('/');
  return (slash == std::string::npos ? "" : dataFileName.substr(0, slash + 1)) + JournalFileName;
}

void RewriteRecord(FileTable& files, int32_t recordNumber, const RecordBytes& bytes,
                   const std::optional<std::string>& expectedKey,
                   const std::optional<RecordBytes>& expectedImage) {
  JournalEntry entry{recordNumber, {}, bytes};
  GetRecord(files, DataFileNumber, recordNumber, entry.OldImage.data(), GolferRecordLength);
  if ((expectedKey &&
       (expectedKey->size() > entry.OldImage.size() ||
        std::memcmp(expectedKey->data(), entry.OldImage.data(), expectedKey->size()) != 0)) ||
      (expectedImage && entry.OldImage != *expectedImage)) {
    Fail("GOLF.DAT was changed by another program",
         FilePlace("WriteRecord", files.Open.at(DataFileNumber).Name));
  }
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
      Fail(failure.Message,
           failure.Place + "; GOLF.DAT could not be put back at record " +
               std::to_string(recordNumber),
           FailureKind::NotPutBack);
    }
    throw;
  }
}

std::optional<std::string> RecoverJournal(FileTable& files) {
  const std::string journal = JournalFileName;
  if (!FileExists(journal)) return std::nullopt;
  OpenRecordFile(files, journal, JournalFileNumber, JournalLength);
  std::optional<JournalEntry> entry;
  int32_t length = FileLength(files, JournalFileNumber);
  if (length == JournalLength || length == OldJournalLength) {
    JournalBytes bytes(static_cast<size_t>(length));
    GetRecord(files, JournalFileNumber, 1, bytes.data(), length);
    entry = ReadJournal(bytes.data(), bytes.size());
  }
  CloseFile(files, JournalFileNumber);

  bool belongs = true;
  if (entry) {
    OpenRecordFile(files, DataFileName, DataFileNumber, GolferRecordLength);
    // A record beyond the file's whole records cannot have been this file's.
    belongs = entry->RecordNumber <= FileLength(files, DataFileNumber) / GolferRecordLength;
    if (belongs) {
      RecordBytes now{};
      GetRecord(files, DataFileNumber, entry->RecordNumber, now.data(), GolferRecordLength);
      int64_t offset = int64_t(entry->RecordNumber - 1) * GolferRecordLength;
      belongs = WrittenByJournalledWrite(*entry, now, offset);
      // The same bytes again are not written: a start cut off meanwhile changes nothing.
      if (belongs && now != entry->OldImage) {
        PutRecord(files, DataFileNumber, entry->RecordNumber, entry->OldImage.data(),
                  GolferRecordLength);
      }
    }
    CloseFile(files, DataFileNumber);
    // An entry of the earlier format that names a record beyond the file is removed, as that
    // version did.
    if (!entry->NewImage) belongs = true;
  }
  if (!belongs) {
    // Kept for whoever wants to look; GOLF.DAT is left as it is.
    ReplaceFile(journal, StaleJournalName);
    return "GOLF.JNL does not belong to GOLF.DAT as it is now (the file was replaced or changed "
           "since the journal was written); GOLF.DAT was left as it is and the journal kept as " +
           std::string(StaleJournalName) + ".";
  }
  // Only once the old record is on the disk: a start cut off before this does it again.
  DeleteFile(journal);
  return std::nullopt;
}
