#include "purge/purge_marked_records.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "purge/purge_journal.h"
#include "purge/reindex_file.h"
#include "records/data_file.h"
#include "records/deleted_line.h"
#include "records/replace_data_file.h"
#include "records/run_lock.h"

namespace {

// What the purge makes of the data file: the kept records in key order, and a line of DELETED.DTA
// for each marked one.
struct Filtered {
  std::vector<GolferRecord> Kept;
  std::vector<std::string> Lines;
  PurgeProgress Progress;  // at Copied, told once the new file and the lines are on the disk
};

// Reads the data file once and sorts its records into kept and purged, reporting each one.
Filtered CopyRecords(FileTable& files, GolferStore& store, GolferRecord& record,
                     const PurgeReport& report) {
  PurgeProgress progress;
  report(progress);

  const int16_t count = store.RecordCount;
  std::vector<uint8_t> data(size_t(std::max<int16_t>(count, 0)) * GolferRecordLength);
  GetRecords(files, DataFileNumber, 1, count, data.data());
  Filtered filtered;
  for (int16_t p = 1; p <= count; ++p) {
    progress.At = PurgeProgress::Stage::Checking;
    progress.Position = p;
    report(progress);
    // Taken by the position's own record number, not found again by key: with two records
    // under one key a search would give one of them twice and lose the other.
    RecordBytes bytes;
    const int16_t number = store.KeyIndex[p].RecordNumber;
    if (number < 1 || number > count)
      Fail("Bad record number", FilePlace("GetRecord", DataFileName));
    std::copy_n(data.begin() + size_t(number - 1) * GolferRecordLength, GolferRecordLength,
                bytes.begin());
    record = DecodeRecord(bytes);
    if (!IsMarked(record)) {
      filtered.Kept.push_back(record);
      ++progress.Kept;
    } else {
      filtered.Lines.push_back(DeletedLineOf(record, store.KeyIndex[p].Key));
      ++progress.Purged;
    }
    progress.At = PurgeProgress::Stage::Checked;
    report(progress);
  }
  progress.At = PurgeProgress::Stage::Copied;
  filtered.Progress = progress;
  return filtered;
}

// Refuses a DELETED.DTA of more than one name: another name's file would change with it.
void CheckDeletedLinks(FileTable& files) {
  RefuseSeveralLinks(files, DeletedFileNumber, "golf", "in FilterData " + DeletedName);
}

// The purged golfers' lines, synced before the new file may take the name: every purged golfer
// is then in GOLF.DAT or already in DELETED.DTA.
void AppendDeletedLines(FileTable& files, const std::vector<std::string>& lines) {
  SetSyncEachWrite(files, DeletedFileNumber, false);
  WriteFields(files, DeletedFileNumber, lines);
  SyncFile(files, DeletedFileNumber);
  CloseFile(files, DeletedFileNumber);
}

// Puts the folder back as the purge found it; on the way to the failure report, nothing here
// fails again. The old lock stays taken until the program ends. Without a journal written
// nothing was appended, and only the new file and the empty journal are to go; with one, a
// DELETED.DTA that is no longer the one the purge appended to is left alone, and the next start
// keeps the journal aside.
void UndoFailedPurge(FileTable& files, const std::optional<PurgeJournal>& journal) {
  IgnoringFailure([&] { CloseFile(files, DeletedFileNumber); });
  IgnoringFailure([&] {
    if (journal) {
      UndoPurge(*journal);
      return;
    }
    DiscardPurgeJournal(files);
    if (FileExists(FilteredName)) DeleteFile(FilteredName);
  });
}

// Everything up to the rename; a failure before it leaves the folder as the purge found it.
std::optional<std::string> FilterAndReplace(FileTable& files, RunLock& lock, GolferStore& store,
                                            GolferRecord& record, const PurgeReport& report) {
  // The purge copies what golf's index says is there; a file changed behind it is left alone.
  CheckDataAsSeen(files, store, 0, "FilterData");
  // DELETED.DTA made new, the journal and GOLFFILT.DAT are named in the folder with one sync, as
  // GOLFFILT.DAT is made: nothing in the first two counts before then.
  OpenAppendFile(files, DeletedName, DeletedFileNumber, NameSync::WithFolder);
  Filtered filtered;
  try {
    CheckDeletedLinks(files);
    filtered = CopyRecords(files, store, record, report);
    OpenPurgeJournal(files);
  } catch (const Failure&) {
    UndoFailedPurge(files, std::nullopt);
    throw;
  }
  // The journal names GOLFFILT.DAT, so it is written once that file is; DELETED.DTA is changed
  // only once the journal is whole, and the line end a last line gets is undone with the rest.
  std::optional<PurgeJournal> journal;
  auto appendLines = [&] {
    journal = JournalForPurge(files, DeletedFileNumber, NewDataFileNumber, filtered.Lines);
    WritePurgeJournal(files, *journal);
    EndPartialLine(files, DeletedFileNumber);
    AppendDeletedLines(files, filtered.Lines);
    // The count kept is shown once it is written, as a failure of the disk is before it.
    report(filtered.Progress);
  };
  // One rename puts the new file in the old one's place. GOLF.BAK is not used.
  ReplaceResult result = ReplaceDataFile(
      files, lock, {FilteredName, RecordFileBytes(filtered.Kept), "in FilterData", appendLines});
  if (result.Outcome == ReplaceOutcome::NotReplaced) UndoFailedPurge(files, journal);
  // A rename made but not yet synced in its folder leaves GOLFFILT.DAT gone: the purge then
  // stands, and the next start settles the journal.
  if (result.What) throw *result.What;
  return result.Notice;
}

}  // namespace

std::optional<std::string> PurgeMarkedRecords(FileTable& files, RunLock& lock, GolferStore& store,
                                              GolferRecord& record, const PurgeReport& report) {
  std::optional<std::string> notice = FilterAndReplace(files, lock, store, record, report);
  try {
    RemovePurgeJournal();
    ReindexFile(files, store, record, report);
  } catch (Failure& failure) {
    // The report must not read as if the purge had not happened.
    failure.Place += ", after the purge was done";
    failure.Kind = FailureKind::Done;
    throw;
  }
  return notice;
}
