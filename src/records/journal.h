#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/files.h"
#include "records/golfer_record.h"

// The rollback journal of the data file. Before a record is rewritten in place, its old image
// goes to GOLF.JNL beside GOLF.DAT and is synced; once the new record is on the disk the journal
// is removed. A journal found at start-up means a rewrite was cut off: the old record is put
// back, so that the record is whole, old or new, never half of each. Appends need none: a cut
// append leaves only a partial tail, which is not a record.

constexpr int JournalFileNumber = 4;
constexpr int JournalLength = 228;  // "GOLFJNL1", record number, old image, CRC-32

struct JournalEntry {
  int32_t RecordNumber = 0;
  RecordBytes OldImage{};
};

using JournalBytes = std::array<uint8_t, JournalLength>;

JournalBytes EncodeJournal(const JournalEntry& entry);
// The entry of a complete journal; nothing for bytes that are not one (cut short or damaged).
std::optional<JournalEntry> ReadJournal(const uint8_t* bytes, size_t length);

// GOLF.JNL in the folder of the named data file.
std::string JournalNameFor(const std::string& dataFileName);

// Writes record recordNumber, one of the whole records of the open data file, in place under the
// journal.
void RewriteRecord(FileTable& files, int32_t recordNumber, const RecordBytes& bytes);

// At start-up, after the lock and before the data file is opened: a complete journal is rolled
// back into GOLF.DAT and removed; an incomplete one is removed.
void RecoverJournal(FileTable& files);
