// GOLF.DAT of any bytes through start-up's checks, the loader and the index build: a file is
// refused, or loaded with every whole record once in a sorted index that finds each key.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "fuzz_folder.h"
#include "records/data_file.h"
#include "records/key_index.h"
#include "records/startup_checks.h"

namespace {

// The input as a file: as it is (first byte's bit 0 clear), or its bytes repeated to a length the
// next two bytes give, up to beyond the index's 1000 records (bit 0 set). With bit 1 set, key
// bytes below the blank are lifted above it, as keys typed at the keyboard are.
std::vector<uint8_t> FileFrom(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  std::vector<uint8_t> bytes;
  if ((data[0] & 1) == 0 || size < 4) {
    bytes.assign(data + 1, data + size);
  } else {
    bytes.resize((size_t(data[1]) | size_t(data[2]) << 8) * 4);  // to 262140 bytes
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = data[3 + i % (size - 3)];
  }
  if (data[0] & 2) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % GolferRecordLength < 30 && bytes[i] < 32) bytes[i] = uint8_t(bytes[i] + 32);
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  std::vector<uint8_t> file = FileFrom(data, size);
  WriteFile("GOLF.DAT", file.data(), file.size());
  const int whole = int(file.size() / GolferRecordLength);

  FUZZ_CHECK(!CheckDataFile("GOLF.DAT"));
  bool refused = CheckCapacity("GOLF.DAT").has_value();
  FUZZ_CHECK(refused == (whole > IndexCapacity));

  FileTable files;
  GolferStore store;
  GolferRecord record;
  bool loaded = true;
  try {
    OpenDataFile(files, store, "GOLF.DAT");
    BuildIndex(files, store, record);
  } catch (const Failure&) {
    loaded = false;
  }
  // Past the index's capacity the build refuses; start-up has refused the file before it.
  FUZZ_CHECK(loaded == !refused);
  if (loaded) {
    FUZZ_CHECK(store.RecordCount == whole);
    std::vector<int> seen(size_t(whole) + 1, 0);
    for (int p = 1; p <= whole; ++p) {
      const IndexEntry& entry = store.KeyIndex[p];
      FUZZ_CHECK(entry.RecordNumber >= 1 && entry.RecordNumber <= whole);
      FUZZ_CHECK(seen[size_t(entry.RecordNumber)]++ == 0);
      const uint8_t* key = &file[size_t(entry.RecordNumber - 1) * GolferRecordLength];
      FUZZ_CHECK(entry.Key == std::string(key, key + 30) + "     ");
      if (p > 1) FUZZ_CHECK(CompareKeys(store.KeyIndex[p - 1].Key, entry.Key) <= 0);
    }
    // Every key is found again (one of its records, where a key is there twice) when no key
    // holds a byte below the blank: such a key sorts apart from its trimmed form, which can lead
    // the search past others too.
    bool plain = true;
    for (int p = 1; p <= whole; ++p) {
      std::string key = TrimTrailingBlanks(store.KeyIndex[p].Key);
      if (std::any_of(key.begin(), key.end(), [](char c) { return uint8_t(c) < 32; })) {
        plain = false;
      }
    }
    for (int p = 1; plain && p <= whole; p += 1 + whole / 64) {
      std::string key = TrimTrailingBlanks(store.KeyIndex[p].Key);
      FUZZ_CHECK(FindGolfer(files, store, key, record));
      FUZZ_CHECK(TrimTrailingBlanks(record.KeyName) == key);
    }
  }
  CloseAllFiles(files);
  return 0;
}
