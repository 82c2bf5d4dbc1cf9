#include "purge/purge_journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "records/program_files.h"

namespace {

constexpr uint8_t Magic[8] = {'G', 'O', 'L', 'F', 'P', 'R', 'G', '1'};
// The magic, the length, and the length's complement: a journal cut short is not one.
constexpr int PurgeJournalLength = 24;
using PurgeJournalBytes = std::array<uint8_t, PurgeJournalLength>;

void PutLong(uint8_t* at, uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint64_t GetLong(const uint8_t* at) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= uint64_t(at[i]) << (8 * i);
  return value;
}

std::optional<int64_t> ReadPurgeJournal(FileTable& files) {
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, PurgeJournalLength);
  std::optional<int64_t> length;
  if (FileLength(files, PurgeJournalFileNumber) == PurgeJournalLength) {
    PurgeJournalBytes bytes{};
    GetRecord(files, PurgeJournalFileNumber, 1, bytes.data(), PurgeJournalLength);
    uint64_t value = GetLong(&bytes[8]);
    if (std::equal(std::begin(Magic), std::end(Magic), bytes.begin()) &&
        GetLong(&bytes[16]) == ~value && value <= uint64_t(INT64_MAX)) {
      length = int64_t(value);
    }
  }
  CloseFile(files, PurgeJournalFileNumber);
  return length;
}

}  // namespace

void WritePurgeJournal(FileTable& files, int64_t deletedLength) {
  // Made new: a leftover under the name is not this purge's.
  DiscardFile(files, PurgeJournalName);
  OpenRecordFile(files, PurgeJournalName, PurgeJournalFileNumber, PurgeJournalLength);
  PurgeJournalBytes bytes{};
  std::copy(std::begin(Magic), std::end(Magic), bytes.begin());
  PutLong(&bytes[8], uint64_t(deletedLength));
  PutLong(&bytes[16], ~uint64_t(deletedLength));
  // Synced before it returns; its name was synced in the folder when it was made.
  PutRecord(files, PurgeJournalFileNumber, 1, bytes.data(), PurgeJournalLength);
  CloseFile(files, PurgeJournalFileNumber);
}

void RemovePurgeJournal() {
  // Brought back by a power cut, it finds GOLFFILT.DAT gone and is removed at the next start.
  RemoveFileUnsynced(PurgeJournalName);
}

void UndoPurge(int64_t deletedLength) {
  // In this order, so that a stop between two steps leaves what the next start finishes.
  CutBackFile(DeletedName, deletedLength);
  if (FileExists(FilteredName)) DeleteFile(FilteredName);
  if (FileExists(PurgeJournalName)) DeleteFile(PurgeJournalName);
}

void RecoverPurge(FileTable& files) {
  if (!FileExists(PurgeJournalName)) return;
  std::optional<int64_t> length = ReadPurgeJournal(files);
  // GOLFFILT.DAT is made only after the journal is whole; without it nothing was appended, or
  // the purge is done.
  if (length && FileExists(FilteredName)) {
    UndoPurge(*length);
    return;
  }
  DeleteFile(PurgeJournalName);
}
