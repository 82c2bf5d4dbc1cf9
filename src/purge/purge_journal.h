#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/files.h"
#include "records/program_files.h"

// The purge's journal, GOLFFILT.JNL, tied to the files it guards: which DELETED.DTA (device and
// inode), its length before the purge, a checksum of its last bytes before that length, the bytes
// the purge appends with their length and checksum, and which GOLFFILT.DAT. It is written and
// synced once GOLFFILT.DAT is made and before anything is appended, and removed once GOLFFILT.DAT
// has taken GOLF.DAT's name. While GOLFFILT.DAT is there the purge has not replaced GOLF.DAT, so
// every golfer it appended to DELETED.DTA is still in GOLF.DAT: DELETED.DTA is cut back to its
// length and GOLFFILT.DAT removed, so that the purge run again does not append the same golfers
// twice. Only the files the journal names are touched, and DELETED.DTA only when it holds its old
// part and then nothing but the start of the purge's bytes; with any other the journal is kept as
// GOLFFILT.JNL.STALE.

const std::string PurgeJournalName = PurgeJournalFileName;
const std::string StalePurgeJournalName = StalePurgeJournalFileName;
const std::string FilteredName = PurgeNewFileName;
const std::string DeletedName = DeletedFileName;

// Which format a journal was read from. The two earlier ones did not keep what the purge
// appended, and are undone as the version that wrote them did.
enum class PurgeJournalForm {
  Current,     // "GOLFPRG3": the appended bytes themselves
  Bounded,     // "GOLFPRG2": the length, the tail's checksum and the most the purge could append
  LengthOnly,  // "GOLFPRG1": the length alone
};

struct PurgeJournal {
  FileFacts Deleted;  // its device and inode
  int64_t DeletedLength = 0;
  uint32_t DeletedTail = 0;  // the checksum of its last bytes before DeletedLength
  // What the purge appends after DeletedLength: a last line's end, then a line a purged golfer.
  std::vector<uint8_t> Appended;
  int64_t DeletedMost = 0;  // the bounded form's most, in place of Appended
  FileFacts Filtered;
  PurgeJournalForm Form = PurgeJournalForm::Current;
};

// The journal of a purge about to append lines to DELETED.DTA, open as deletedFile, with
// GOLFFILT.DAT open as filteredFile.
PurgeJournal JournalForPurge(FileTable& files, int deletedFile, int filteredFile,
                             const std::vector<std::string>& lines);
std::vector<uint8_t> EncodePurgeJournal(const PurgeJournal& journal);
// A whole journal of any format; nothing for bytes that are not one.
std::optional<PurgeJournal> DecodePurgeJournal(const std::vector<uint8_t>& bytes);

// Makes the journal new and empty, open for WritePurgeJournal. Its name reaches the disk with the
// folder's next sync (as GOLFFILT.DAT, made next, is): empty, it is no journal, and nothing is
// appended to DELETED.DTA before it is written.
void OpenPurgeJournal(FileTable& files);
// Writes the journal into the file OpenPurgeJournal opened, synced, and closes it.
void WritePurgeJournal(FileTable& files, const PurgeJournal& journal);
// Closes and removes a journal made and never written, on the way to a failure.
void DiscardPurgeJournal(FileTable& files);
// Once the rename has lasted.
void RemovePurgeJournal();

// Puts the folder back as the purge found it, for a purge that stopped before its rename; false,
// with nothing changed, when DELETED.DTA is not the file the journal names, as it was.
bool UndoPurge(const PurgeJournal& journal);

// At start-up: the rest of a purge cut off before its rename is undone; a journal whose purge
// was done, or one cut short, is removed, and so is a GOLFFILT.DAT without a journal; one that does
// not belong to the DELETED.DTA and GOLFFILT.DAT there is renamed GOLFFILT.JNL.STALE, and the
// message to show on standard error says so.
std::optional<std::string> RecoverPurge(FileTable& files);
