#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/program_files.h"

// The rollback journal of the data file. Before a record is rewritten in place, its old image
// and its new one go to GOLF.JNL beside GOLF.DAT and are synced; once the new record is on the
// disk the journal is removed. A journal found at start-up means a rewrite was cut off: the old
// record is put back, so that the record is whole, old or new, never half of each. Appends need
// none: a cut append leaves only a partial tail, which is not a record.
//
// The new image ties the journal to the write it guards: it is rolled back only into a record
// that holds the old image, the new one, or a mix of the two that a cut write leaves. Any other
// record (a backup put back meanwhile, another folder's file) is left alone and the journal is
// kept aside as GOLF.JNL.STALE.

// "GOLFJNL2", record number, old image, new image, CRC-32.
constexpr int JournalLength = 440;
// The earlier format, still read: "GOLFJNL1", record number, old image, CRC-32.
constexpr int OldJournalLength = 228;

struct JournalEntry {
  int32_t RecordNumber = 0;
  RecordBytes OldImage{};
  // Missing only in a journal of the earlier format.
  std::optional<RecordBytes> NewImage = std::nullopt;
};

using JournalBytes = std::vector<uint8_t>;

// In the current format; an entry without its new image in the earlier one.
JournalBytes EncodeJournal(const JournalEntry& entry);
// The entry of a complete journal of either format; nothing for bytes that are not one (cut
// short or damaged).
std::optional<JournalEntry> ReadJournal(const uint8_t* bytes, size_t length);

// True when record, found where entry's write went, can be what that write left: the old image,
// the new one, or each sector of it one or the other or cut between them.
bool WrittenByJournalledWrite(const JournalEntry& entry, const RecordBytes& record,
                              int64_t recordOffset);

// GOLF.JNL in the folder of the named data file.
std::string JournalNameFor(const std::string& dataFileName);

// Writes record recordNumber, one of the whole records of the open data file, in place under the
// journal. With an expected key, a record that does not carry it, and with an expected image, a
// record that is not it byte for byte (the file was changed by another program), is refused
// before anything is written.
void RewriteRecord(FileTable& files, int32_t recordNumber, const RecordBytes& bytes,
                   const std::optional<std::string>& expectedKey = std::nullopt,
                   const std::optional<RecordBytes>& expectedImage = std::nullopt);

constexpr const char* StaleJournalName = "GOLF.JNL.STALE";

// At start-up, after the lock and before the data file is opened: a complete journal is rolled
// back into GOLF.DAT and removed; an incomplete one is removed; one that does not belong to the
// record it names is renamed GOLF.JNL.STALE, and the message to show on standard error says so.
std::optional<std::string> RecoverJournal(FileTable& files);
