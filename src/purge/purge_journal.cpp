#include "purge/purge_journal.h"

#include <algorithm>

#include "records/checksum.h"
#include "records/little_endian.h"
#include "records/program_files.h"

namespace {

constexpr uint8_t Magic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '3'};
// "GOLFPRG3", DELETED.DTA's device, inode, length and the appended bytes' length, GOLFFILT.DAT's
// device and inode, the checksum of DELETED.DTA's tail, the CRC-32 of the appended bytes, the
// CRC-32 of all before it; then the appended bytes.
constexpr size_t HeadLength = 68;
// No line of DELETED.DTA is longer: five quoted texts of at most 30, 8, 15, 10 and 1 characters,
// 41 numbers of at most 6, the commas and CR LF make 367.
constexpr size_t LongestDeletedLine = 400;
// No purge appends more: a line end and a line for each of 32767 records.
constexpr size_t MostAppended = 2 + 32767 * LongestDeletedLine;
// The earlier formats: "GOLFPRG2" with the most the purge could append in place of the bytes and
// the CRC-32 at 60; "GOLFPRG1", the length and the length's complement.
constexpr uint8_t BoundedMagic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '2'};
constexpr size_t BoundedLength = 64;
constexpr uint8_t LengthOnlyMagic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '1'};
constexpr size_t LengthOnlyLength = 24;
// Enough of DELETED.DTA before the purge to tell it from a backup put back meanwhile.
constexpr size_t TailLength = 4096;

uint32_t TailSum(int64_t end) {
  std::vector<uint8_t> tail = ReadFileBefore(DeletedName, end, TailLength);
  return Crc32(tail.data(), tail.size());
}

template <size_t N>
bool Begins(const std::vector<uint8_t>& bytes, const uint8_t (&magic)[N]) {
  return bytes.size() >= N && std::equal(std::begin(magic), std::end(magic), bytes.begin());
}

std::optional<std::vector<uint8_t>> ReadJournalFile(FileTable& files) {
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, int(HeadLength + MostAppended));
  int32_t length = FileLength(files, PurgeJournalFileNumber);
  std::optional<std::vector<uint8_t>> bytes;
  if (length > 0 && size_t(length) <= HeadLength + MostAppended) {
    bytes.emplace(size_t(length));
    GetRecord(files, PurgeJournalFileNumber, 1, bytes->data(), length);
  }
  CloseFile(files, PurgeJournalFileNumber);
  return bytes;
}

enum class Fit { Belongs, Linked, Foreign, Changed };

// Whether what DELETED.DTA holds past the purge's length is the start of the purge's bytes; a
// power cut that kept the file's size without its data leaves zero bytes after them.
bool HoldsAppendedPrefix(const PurgeJournal& journal, int64_t size) {
  const size_t count = size_t(size - journal.DeletedLength);
  std::vector<uint8_t> past = ReadFileBefore(DeletedName, size, count);
  if (past.size() != count) return false;
  size_t same = 0;
  while (same < count && past[same] == journal.Appended[same]) ++same;
  return std::all_of(past.begin() + long(same), past.end(), [](uint8_t b) { return b == 0; });
}

// Whether the folder's DELETED.DTA and GOLFFILT.DAT are the ones the journal's purge left.
Fit FolderFits(const PurgeJournal& journal, bool checkFiltered) {
  std::optional<FileFacts> deleted = FactsOfFile(DeletedName);
  if (deleted && deleted->Regular && deleted->Links > 1) return Fit::Linked;
  // The length-only format knew nothing more; a missing or shorter file is left alone as before.
  if (journal.Form == PurgeJournalForm::LengthOnly) return Fit::Belongs;
  const int64_t most = journal.Form == PurgeJournalForm::Bounded
                           ? journal.DeletedMost
                           : journal.DeletedLength + int64_t(journal.Appended.size());
  if (!deleted || !deleted->Regular || !deleted->SameFile(journal.Deleted) ||
      deleted->Size < journal.DeletedLength ||
      TailSum(journal.DeletedLength) != journal.DeletedTail) {
    return Fit::Foreign;
  }
  // The old part is there: what follows it must be what the purge appended, not the lines of a
  // copy put back over the file.
  if (deleted->Size > most) return Fit::Changed;
  if (journal.Form == PurgeJournalForm::Current && !HoldsAppendedPrefix(journal, deleted->Size)) {
    return Fit::Changed;
  }
  if (checkFiltered) {
    std::optional<FileFacts> filtered = FactsOfFile(FilteredName);
    if (!filtered || !filtered->SameFile(journal.Filtered)) return Fit::Foreign;
  }
  return Fit::Belongs;
}

}  // namespace

PurgeJournal JournalForPurge(FileTable& files, int deletedFile, int filteredFile,
                             const std::vector<std::string>& lines) {
  PurgeJournal journal;
  journal.Deleted = FactsOfOpenFile(files, deletedFile);
  journal.DeletedLength = journal.Deleted.Size;
  std::vector<uint8_t> tail = ReadFileBefore(DeletedName, journal.DeletedLength, TailLength);
  journal.DeletedTail = Crc32(tail.data(), tail.size());
  // As EndPartialLine and WriteFields append them.
  std::string appended = !tail.empty() && tail.back() != '\n' ? "\r\n" : "";
  for (const std::string& line : lines) appended += line + "\r\n";
  journal.Appended.assign(appended.begin(), appended.end());
  if (journal.Appended.size() > MostAppended) Fail("Overflow", "in FilterData " + DeletedName);
  journal.Filtered = FactsOfOpenFile(files, filteredFile);
  return journal;
}

std::vector<uint8_t> EncodePurgeJournal(const PurgeJournal& journal) {
  std::vector<uint8_t> bytes(HeadLength);
  std::copy(std::begin(Magic), std::end(Magic), bytes.begin());
  PutLittleEndian<uint64_t>(&bytes[8], journal.Deleted.Device);
  PutLittleEndian<uint64_t>(&bytes[16], journal.Deleted.Inode);
  PutLittleEndian<uint64_t>(&bytes[24], uint64_t(journal.DeletedLength));
  PutLittleEndian<uint64_t>(&bytes[32], uint64_t(journal.Appended.size()));
  PutLittleEndian<uint64_t>(&bytes[40], journal.Filtered.Device);
  PutLittleEndian<uint64_t>(&bytes[48], journal.Filtered.Inode);
  PutLittleEndian<uint32_t>(&bytes[56], journal.DeletedTail);
  PutLittleEndian<uint32_t>(&bytes[60], Crc32(journal.Appended.data(), journal.Appended.size()));
  PutLittleEndian<uint32_t>(&bytes[64], Crc32(bytes.data(), 64));
  bytes.insert(bytes.end(), journal.Appended.begin(), journal.Appended.end());
  return bytes;
}

std::optional<PurgeJournal> DecodePurgeJournal(const std::vector<uint8_t>& bytes) {
  PurgeJournal journal;
  if (bytes.size() == LengthOnlyLength && Begins(bytes, LengthOnlyMagic)) {
    uint64_t value = GetLittleEndian<uint64_t>(&bytes[8]);
    if (GetLittleEndian<uint64_t>(&bytes[16]) != ~value || value > uint64_t(INT64_MAX))
      return std::nullopt;
    journal.DeletedLength = int64_t(value);
    journal.Form = PurgeJournalForm::LengthOnly;
    return journal;
  }
  const bool bounded = bytes.size() == BoundedLength && Begins(bytes, BoundedMagic);
  if (!bounded && (bytes.size() < HeadLength || !Begins(bytes, Magic))) return std::nullopt;
  const size_t sumAt = bounded ? 60 : 64;
  if (GetLittleEndian<uint32_t>(&bytes[sumAt]) != Crc32(bytes.data(), sumAt)) return std::nullopt;
  journal.Deleted.Device = GetLittleEndian<uint64_t>(&bytes[8]);
  journal.Deleted.Inode = GetLittleEndian<uint64_t>(&bytes[16]);
  journal.DeletedLength = int64_t(GetLittleEndian<uint64_t>(&bytes[24]));
  journal.Filtered.Device = GetLittleEndian<uint64_t>(&bytes[40]);
  journal.Filtered.Inode = GetLittleEndian<uint64_t>(&bytes[48]);
  journal.DeletedTail = GetLittleEndian<uint32_t>(&bytes[56]);
  if (journal.DeletedLength < 0) return std::nullopt;
  if (bounded) {
    journal.DeletedMost = int64_t(GetLittleEndian<uint64_t>(&bytes[32]));
    journal.Form = PurgeJournalForm::Bounded;
    if (journal.DeletedMost < journal.DeletedLength) return std::nullopt;
    return journal;
  }
  // Written whole before anything was appended: a journal cut short, or of other bytes, is none.
  const uint64_t appended = GetLittleEndian<uint64_t>(&bytes[32]);
  if (appended != bytes.size() - HeadLength) return std::nullopt;
  journal.Appended.assign(bytes.begin() + HeadLength, bytes.end());
  if (GetLittleEndian<uint32_t>(&bytes[60]) !=
      Crc32(journal.Appended.data(), journal.Appended.size())) {
    return std::nullopt;
  }
  return journal;
}

void OpenPurgeJournal(FileTable& files) {
  // Made new: a leftover under the name is not this purge's.
  DiscardFile(PurgeJournalName);
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, int(HeadLength + MostAppended),
                 NameSync::WithFolder);
}

void WritePurgeJournal(FileTable& files, const PurgeJournal& journal) {
  std::vector<uint8_t> bytes = EncodePurgeJournal(journal);
  // Synced before it returns.
  PutRecord(files, PurgeJournalFileNumber, 1, bytes.data(), int(bytes.size()));
  CloseFile(files, PurgeJournalFileNumber);
}

void DiscardPurgeJournal(FileTable& files) {
  CloseFile(files, PurgeJournalFileNumber);
  if (FileExists(PurgeJournalName)) DeleteFile(PurgeJournalName);
}

void RemovePurgeJournal() {
  // Brought back by a power cut, it finds GOLFFILT.DAT gone and is removed at the next start.
  RemoveFileUnsynced(PurgeJournalName);
}

bool UndoPurge(const PurgeJournal& journal) {
  if (FolderFits(journal, false) != Fit::Belongs) return false;
  // In this order, so that a stop between two steps leaves what the next start finishes. The
  // cut itself looks again at the file it opened.
  const bool lengthOnly = journal.Form == PurgeJournalForm::LengthOnly;
  if (!lengthOnly && !CutBackFile(DeletedName, journal.DeletedLength, journal.Deleted)) {
    return false;
  }
  if (lengthOnly) {
    std::optional<FileFacts> deleted = FactsOfFile(DeletedName);
    if (deleted && !CutBackFile(DeletedName, journal.DeletedLength, *deleted)) return false;
  }
  if (FileExists(FilteredName)) DeleteFile(FilteredName);
  if (FileExists(PurgeJournalName)) DeleteFile(PurgeJournalName);
  return true;
}

std::optional<std::string> RecoverPurge(FileTable& files) {
  std::optional<PurgeJournal> journal;
  if (FileExists(PurgeJournalName)) {
    std::optional<std::vector<uint8_t>> bytes = ReadJournalFile(files);
    if (bytes) journal = DecodePurgeJournal(*bytes);
  }
  // GOLFFILT.DAT is made just before the journal, and nothing else is changed until the journal
  // is whole: without one, a GOLFFILT.DAT is all there is to clear away.
  if (!journal) {
    if (FileExists(FilteredName)) DeleteFile(FilteredName);
    if (FileExists(PurgeJournalName)) DeleteFile(PurgeJournalName);
    return std::nullopt;
  }
  // GOLFFILT.DAT is gone once the purge is done.
  if (!FileExists(FilteredName)) {
    DeleteFile(PurgeJournalName);
    return std::nullopt;
  }
  Fit fit = FolderFits(*journal, true);
  if (fit == Fit::Belongs && UndoPurge(*journal)) return std::nullopt;
  // Kept for whoever wants to look; DELETED.DTA and GOLFFILT.DAT are left as they are.
  ReplaceFile(PurgeJournalName, StalePurgeJournalName);
  if (fit == Fit::Changed) {
    return DeletedName + " holds other lines after those it held before the purge that was cut " +
           "short (a copy put back over it since?); it was left as it is and the purge's journal " +
           "kept as " + StalePurgeJournalName + ".";
  }
  if (fit == Fit::Linked) {
    return DeletedName + " has more than one name, and golf cuts back only a file of one name; " +
           "it was left as it is and the purge's journal kept as " + StalePurgeJournalName + ".";
  }
  return PurgeJournalName + " does not belong to " + DeletedName + " and " + FilteredName +
         " as they are now (a file was replaced or changed since the purge was cut short); " +
         "they were left as they are and the journal kept as " + StalePurgeJournalName + ".";
}
