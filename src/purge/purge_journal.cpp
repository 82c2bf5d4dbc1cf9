#include "purge/purge_journal.h"

#include <algorithm>

#include "records/checksum.h"
#include "records/little_endian.h"
#include "records/program_files.h"

namespace {

constexpr uint8_t Magic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '2'};
// "GOLFPRG2", DELETED.DTA's device, inode, length and most, GOLFFILT.DAT's device and inode, the
// checksum of DELETED.DTA's tail, the journal's own CRC-32.
constexpr size_t JournalLength = 64;
// The earlier format: "GOLFPRG1", the length, and the length's complement.
constexpr uint8_t EarlierMagic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '1'};
constexpr size_t EarlierLength = 24;
// Enough of DELETED.DTA before the purge to tell it from a backup put back meanwhile.
constexpr size_t TailLength = 4096;
// No line of DELETED.DTA is longer: five quoted texts of at most 30, 8, 15, 10 and 1 characters,
// 41 numbers of at most 6, the commas and CR LF make 367.
constexpr int64_t LongestDeletedLine = 400;

uint32_t TailSum(int64_t end) {
  std::vector<uint8_t> tail = ReadFileBefore(DeletedName, end, TailLength);
  return Crc32(tail.data(), tail.size());
}

std::optional<std::vector<uint8_t>> ReadJournalFile(FileTable& files) {
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, int(JournalLength));
  int32_t length = FileLength(files, PurgeJournalFileNumber);
  std::optional<std::vector<uint8_t>> bytes;
  if (length == int32_t(JournalLength) || length == int32_t(EarlierLength)) {
    bytes.emplace(size_t(length));
    GetRecord(files, PurgeJournalFileNumber, 1, bytes->data(), length);
  }
  CloseFile(files, PurgeJournalFileNumber);
  return bytes;
}

enum class Fit { Belongs, Linked, Foreign };

// Whether the folder's DELETED.DTA and GOLFFILT.DAT are the ones the journal's purge left.
Fit FolderFits(const PurgeJournal& journal, bool checkFiltered) {
  std::optional<FileFacts> deleted = FactsOfFile(DeletedName);
  if (deleted && deleted->Regular && deleted->Links > 1) return Fit::Linked;
  // The earlier format knew only the length; a missing or shorter file is left alone as before.
  if (journal.Earlier) return Fit::Belongs;
  if (!deleted || !deleted->Regular || !deleted->SameFile(journal.Deleted) ||
      deleted->Size < journal.DeletedLength || deleted->Size > journal.DeletedMost ||
      TailSum(journal.DeletedLength) != journal.DeletedTail) {
    return Fit::Foreign;
  }
  if (checkFiltered) {
    std::optional<FileFacts> filtered = FactsOfFile(FilteredName);
    if (!filtered || !filtered->SameFile(journal.Filtered)) return Fit::Foreign;
  }
  return Fit::Belongs;
}

}  // namespace

PurgeJournal JournalForPurge(FileTable& files, int deletedFile, int filteredFile, int records) {
  PurgeJournal journal;
  journal.Deleted = FactsOfOpenFile(files, deletedFile);
  journal.DeletedLength = journal.Deleted.Size;
  journal.DeletedTail = TailSum(journal.DeletedLength);
  // The line end a last line may get, then one line a golfer at the most.
  journal.DeletedMost =
      journal.DeletedLength + 2 + int64_t(std::max(records, 0)) * LongestDeletedLine;
  journal.Filtered = FactsOfOpenFile(files, filteredFile);
  return journal;
}

std::vector<uint8_t> EncodePurgeJournal(const PurgeJournal& journal) {
  std::vector<uint8_t> bytes(JournalLength);
  std::copy(std::begin(Magic), std::end(Magic), bytes.begin());
  PutLittleEndian<uint64_t>(&bytes[8], journal.Deleted.Device);
  PutLittleEndian<uint64_t>(&bytes[16], journal.Deleted.Inode);
  PutLittleEndian<uint64_t>(&bytes[24], uint64_t(journal.DeletedLength));
  PutLittleEndian<uint64_t>(&bytes[32], uint64_t(journal.DeletedMost));
  PutLittleEndian<uint64_t>(&bytes[40], journal.Filtered.Device);
  PutLittleEndian<uint64_t>(&bytes[48], journal.Filtered.Inode);
  PutLittleEndian<uint32_t>(&bytes[56], journal.DeletedTail);
  PutLittleEndian<uint32_t>(&bytes[60], Crc32(bytes.data(), 60));
  return bytes;
}

std::optional<PurgeJournal> DecodePurgeJournal(const std::vector<uint8_t>& bytes) {
  PurgeJournal journal;
  if (bytes.size() == EarlierLength &&
      std::equal(std::begin(EarlierMagic), std::end(EarlierMagic), bytes.begin())) {
    uint64_t value = GetLittleEndian<uint64_t>(&bytes[8]);
    if (GetLittleEndian<uint64_t>(&bytes[16]) != ~value || value > uint64_t(INT64_MAX))
      return std::nullopt;
    journal.DeletedLength = int64_t(value);
    journal.Earlier = true;
    return journal;
  }
  if (bytes.size() != JournalLength ||
      !std::equal(std::begin(Magic), std::end(Magic), bytes.begin())) {
    return std::nullopt;
  }
  if (GetLittleEndian<uint32_t>(&bytes[60]) != Crc32(bytes.data(), 60)) return std::nullopt;
  journal.Deleted.Device = GetLittleEndian<uint64_t>(&bytes[8]);
  journal.Deleted.Inode = GetLittleEndian<uint64_t>(&bytes[16]);
  journal.DeletedLength = int64_t(GetLittleEndian<uint64_t>(&bytes[24]));
  journal.DeletedMost = int64_t(GetLittleEndian<uint64_t>(&bytes[32]));
  journal.Filtered.Device = GetLittleEndian<uint64_t>(&bytes[40]);
  journal.Filtered.Inode = GetLittleEndian<uint64_t>(&bytes[48]);
  journal.DeletedTail = GetLittleEndian<uint32_t>(&bytes[56]);
  if (journal.DeletedLength < 0 || journal.DeletedMost < journal.DeletedLength) return std::nullopt;
  return journal;
}

void OpenPurgeJournal(FileTable& files) {
  // Made new: a leftover under the name is not this purge's.
  DiscardFile(PurgeJournalName);
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, int(JournalLength),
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
  if (!journal.Earlier && !CutBackFile(DeletedName, journal.DeletedLength, journal.Deleted)) {
    return false;
  }
  if (journal.Earlier) {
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
  if (fit == Fit::Linked) {
    return DeletedName + " has more than one name, and golf cuts back only a file of one name; " +
           "it was left as it is and the purge's journal kept as " + StalePurgeJournalName + ".";
  }
  return PurgeJournalName + " does not belong to " + DeletedName + " and " + FilteredName +
         " as they are now (a file was replaced or changed since the purge was cut short); " +
         "they were left as they are and the journal kept as " + StalePurgeJournalName + ".";
}
