// A GOLF.JNL of any bytes: only a complete, undamaged journal is read, it reads back to the same
// bytes, and start-up rolls it back into GOLF.DAT or removes it, never anything else.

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

// The input as it is (first byte even), or a good journal built from it and then perhaps
// damaged in one byte (first byte odd), so that the rollback is reached too.
std::vector<uint8_t> JournalFrom(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  if ((data[0] & 1) == 0 || size < 5) return {data + 1, data + size};
  JournalEntry entry;
  entry.RecordNumber = int32_t(data[1] % 5);  // 0 to 4, for a file of three records
  for (size_t i = 0; i < entry.OldImage.size(); ++i) {
    entry.OldImage[i] = size > 5 ? data[5 + i % (size - 5)] : 0;
  }
  JournalBytes bytes = EncodeJournal(entry);
  std::vector<uint8_t> journal(bytes.begin(), bytes.end());
  if (data[2] & 1) journal[data[3] % journal.size()] ^= uint8_t(data[4] | 1);
  if (data[2] & 2) journal.resize(data[3] % journal.size());
  return journal;
}

std::vector<uint8_t> Read(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  std::vector<uint8_t> journal = JournalFrom(data, size);
  std::optional<JournalEntry> entry = ReadJournal(journal.data(), journal.size());
  if (entry) {
    JournalBytes again = EncodeJournal(*entry);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), journal.begin(), journal.end()));
  }

  std::vector<uint8_t> dataFile(3 * GolferRecordLength + 50);
  for (size_t i = 0; i < dataFile.size(); ++i) dataFile[i] = uint8_t(i * 7);
  WriteFile("GOLF.DAT", dataFile.data(), dataFile.size());
  WriteFile("GOLF.JNL", journal.data(), journal.size());
  FileTable files;
  RecoverJournal(files);
  FUZZ_CHECK(files.Open.empty());
  FUZZ_CHECK(!std::filesystem::exists("GOLF.JNL"));
  std::vector<uint8_t> expected = dataFile;
  if (entry && entry->RecordNumber <= 3) {
    std::copy(entry->OldImage.begin(), entry->OldImage.end(),
              expected.begin() + (entry->RecordNumber - 1) * GolferRecordLength);
  }
  FUZZ_CHECK(Read("GOLF.DAT") == expected);
  return 0;
}
