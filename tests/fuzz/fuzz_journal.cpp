// A GOLF.JNL of any bytes: only a complete, undamaged journal is read, it reads back to the same
// bytes, and start-up rolls it back into GOLF.DAT, removes it, or keeps it aside as
// GOLF.JNL.STALE with GOLF.DAT untouched, never anything else. A journal of the current format
// is rolled back into whatever its own write can have left: the old image, the new one, or each
// sector cut between them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_folder.h"
#include "records/journal.h"

namespace {

constexpr int Records = 3;
constexpr size_t Header = 7;

// What record N of GOLF.DAT holds when the journal is found.
enum class OnDisk { Unrelated, OldImage, NewImage, CutBetween };

struct Start {
  std::vector<uint8_t> Journal;
  std::vector<uint8_t> DataFile;
  OnDisk Record = OnDisk::Unrelated;
  bool Built = false;  // from an entry of a record, undamaged
};

std::vector<uint8_t> PlainDataFile() {
  std::vector<uint8_t> dataFile(Records * GolferRecordLength + 50);
  for (size_t i = 0; i < dataFile.size(); ++i) dataFile[i] = uint8_t(i * 7);
  return dataFile;
}

// The input as it is (first byte even), or a good journal built from it (first byte odd): of
// the earlier format or the current one, perhaps damaged in one byte or cut short, with record N
// of GOLF.DAT as the cut write may have left it, so that the rollback is reached too.
Start StartFrom(const uint8_t* data, size_t size) {
  Start start;
  start.DataFile = PlainDataFile();
  if (size == 0) return start;
  if ((data[0] & 1) == 0 || size < Header + 1) {
    start.Journal.assign(data + 1, data + size);
    return start;
  }
  const uint8_t flags = data[2];
  JournalEntry entry;
  entry.RecordNumber = int32_t(data[1] % (Records + 2));  // 0 to 4, for a file of three records
  const size_t from = size - Header;
  RecordBytes written{};
  for (size_t i = 0; i < entry.OldImage.size(); ++i) {
    entry.OldImage[i] = data[Header + i % from];
    written[i] = data[Header + (i + from / 2) % from] ^ data[6];
  }
  if ((flags & 4) == 0) entry.NewImage = written;
  JournalBytes bytes = EncodeJournal(entry);
  start.Journal.assign(bytes.begin(), bytes.end());
  // Number 0 is no record: such a journal is not read.
  start.Built = (flags & 3) == 0 && entry.RecordNumber >= 1;
  if (flags & 1) start.Journal[data[3] % start.Journal.size()] ^= uint8_t(data[4] | 1);
  if (flags & 2) start.Journal.resize(data[3] % start.Journal.size());

  start.Record = OnDisk((flags >> 3) & 3);
  if (start.Record == OnDisk::Unrelated || entry.RecordNumber < 1 || entry.RecordNumber > Records) {
    return start;
  }
  const size_t offset = size_t(entry.RecordNumber - 1) * GolferRecordLength;
  for (size_t i = 0; i < GolferRecordLength; ++i) {
    // Each 512-byte sector is written whole or up to a point of its own.
    size_t sector = (offset + i) / 512;
    size_t inSector = (offset + i) % 512;
    bool isNew = start.Record == OnDisk::NewImage || (start.Record == OnDisk::CutBetween &&
                                                      inSector < size_t(data[5 + sector % 2]) * 2);
    start.DataFile[offset + i] = isNew ? written[i] : entry.OldImage[i];
  }
  return start;
}

std::vector<uint8_t> Read(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  Start start = StartFrom(data, size);
  const std::vector<uint8_t>& journal = start.Journal;
  std::optional<JournalEntry> entry = ReadJournal(journal.data(), journal.size());
  if (entry) {
    JournalBytes again = EncodeJournal(*entry);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), journal.begin(), journal.end()));
  }
  FUZZ_CHECK(!start.Built || entry);

  std::filesystem::remove(StaleJournalName);
  WriteFile("GOLF.DAT", start.DataFile.data(), start.DataFile.size());
  WriteFile("GOLF.JNL", journal.data(), journal.size());
  FileTable files;
  std::optional<std::string> notice = RecoverJournal(files);
  FUZZ_CHECK(files.Open.empty());
  FUZZ_CHECK(!std::filesystem::exists("GOLF.JNL"));

  bool rolledBack = false;
  if (entry && entry->RecordNumber <= Records) {
    const size_t offset = size_t(entry->RecordNumber - 1) * GolferRecordLength;
    RecordBytes found{};
    std::copy_n(start.DataFile.begin() + offset, GolferRecordLength, found.begin());
    rolledBack = WrittenByJournalledWrite(*entry, found, int64_t(offset));
    // Whatever the journal's own write can leave is its own.
    if (start.Built && start.Record != OnDisk::Unrelated) FUZZ_CHECK(rolledBack);
  }
  // Kept aside only a journal of the current format that is not the file's; then said so.
  const bool stale = entry && entry->NewImage && !rolledBack;
  FUZZ_CHECK(notice.has_value() == stale);
  FUZZ_CHECK(std::filesystem::exists(StaleJournalName) == stale);
  if (stale) FUZZ_CHECK(Read(StaleJournalName) == journal);

  std::vector<uint8_t> expected = start.DataFile;
  if (rolledBack) {
    std::copy(entry->OldImage.begin(), entry->OldImage.end(),
              expected.begin() + (entry->RecordNumber - 1) * GolferRecordLength);
  }
  FUZZ_CHECK(Read("GOLF.DAT") == expected);
  return 0;
}
