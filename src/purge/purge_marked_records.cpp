#include "purge/purge_marked_records.h"

#include <algorithm>
#include <string>
#include <vector>

#include "purge/purge_journal.h"
#include "purge/reindex_file.h"
#include "records/data_file.h"
#include "records/deleted_line.h"
#include "records/startup_checks.h"
#include "screen_kit/screen_kit.h"

namespace {

constexpr int FilteredFileNumber = 2;
constexpr int DeletedFileNumber = 3;
const std::string DataName = "GOLF.DAT";

void ShowChecking(Console& con, int16_t position) {
  MoveCursor(con, 6, 20);
  PrintText(con, Channel::Screen, "Checking Record Number: ", Ending::Stay);
  PrintNumber(con, Channel::Screen, position, Ending::NewLine);
}

void ShowPurged(Console& con, int16_t purged) {
  MoveCursor(con, 8, 20);
  PrintText(con, Channel::Screen, "Putting", Ending::Stay);
  PrintNumber(con, Channel::Screen, purged, Ending::Stay);
  PrintText(con, Channel::Screen, "records in ", Ending::Stay);
  PrintText(con, Channel::Screen, DeletedName, Ending::NewLine);
}

void ShowKept(Console& con, int16_t kept) {
  MoveCursor(con, 10, 20);
  PrintText(con, Channel::Screen, "GOLF.DAT", Ending::Stay);
  PrintText(con, Channel::Screen, " now contains", Ending::Stay);
  PrintNumber(con, Channel::Screen, kept, Ending::Stay);
  PrintText(con, Channel::Screen, "records", Ending::NewLine);
}

// Copies the kept records in key order into the new file and appends the marked ones to
// DELETED.DTA. The data file is read once, and the writes go out in batches, synced together
// afterwards: until the rename neither file counts.
void CopyRecords(Console& con, FileTable& files, GolferStore& store, GolferRecord& record) {
  constexpr size_t Batch = 64;
  int16_t kept = 0;
  int16_t purged = 0;
  MoveCursor(con, 8, 20);
  PrintText(con, Channel::Screen, "Putting 0 records in ", Ending::Stay);
  PrintText(con, Channel::Screen, DeletedName, Ending::NewLine);

  const int16_t count = store.RecordCount;
  std::vector<uint8_t> data(size_t(std::max<int16_t>(count, 0)) * GolferRecordLength);
  GetRecords(files, DataFileNumber, 1, count, data.data());
  std::vector<uint8_t> keptBytes;
  int32_t firstUnwritten = 1;
  std::vector<std::string> lines;
  auto flush = [&](bool all) {
    if (keptBytes.size() >= Batch * GolferRecordLength || (all && !keptBytes.empty())) {
      int32_t records = int32_t(keptBytes.size() / GolferRecordLength);
      PutRecords(files, FilteredFileNumber, firstUnwritten, records, keptBytes.data());
      firstUnwritten += records;
      keptBytes.clear();
    }
    if (lines.size() >= Batch || (all && !lines.empty())) {
      WriteFields(files, DeletedFileNumber, lines);
      lines.clear();
    }
  };
  for (int16_t p = 1; p <= count; ++p) {
    ShowChecking(con, p);
    // Taken by the position's own record number, not found again by key: with two records
    // under one key a search would give one of them twice and lose the other.
    RecordBytes bytes;
    const int16_t number = store.KeyIndex[p].RecordNumber;
    if (number < 1 || number > count) Fail("Bad record number", "in GetRecord GOLF.DAT");
    std::copy_n(data.begin() + size_t(number - 1) * GolferRecordLength, GolferRecordLength,
                bytes.begin());
    record = DecodeRecord(bytes);
    if (!IsMarked(record)) {
      RecordBytes encoded = EncodeRecord(record);
      keptBytes.insert(keptBytes.end(), encoded.begin(), encoded.end());
      ++kept;
    } else {
      lines.push_back(DeletedLineOf(record, store.KeyIndex[p].Key));
      ++purged;
      ShowPurged(con, purged);
    }
    flush(false);
    ShowScreen(con);
  }
  flush(true);
  ShowKept(con, kept);
}

// Refuses a DELETED.DTA of more than one name: another name's file would change with it.
void CheckDeletedLinks(FileTable& files) {
  int links = FileLinks(files, DeletedFileNumber);
  if (links > 1) {
    Fail(DeletedName + " has " + std::to_string(links) +
             " links; golf appends only to a file of one name",
         "in FilterData " + DeletedName);
  }
}

// Everything up to the rename; a failure leaves the folder as the purge found it.
void FilterAndReplace(Console& con, FileTable& files, GolferStore& store, GolferRecord& record) {
  // What an interrupted purge left is not part of this one.
  DiscardFile(files, FilteredName);
  OpenAppendFile(files, DeletedName, DeletedFileNumber);
  CheckDeletedLinks(files);
  // Half a line left by a purge cut short must not run into the first line of this one.
  EndPartialLine(files, DeletedFileNumber);
  const int64_t deletedLength = FileSize(files, DeletedFileNumber);
  bool renaming = false;
  try {
    WritePurgeJournal(files, deletedLength);
    OpenRecordFile(files, FilteredName, FilteredFileNumber, GolferRecordLength);
    SetSyncEachWrite(files, FilteredFileNumber, false);
    SetSyncEachWrite(files, DeletedFileNumber, false);
    CopyRecords(con, files, store, record);
    // Both whole on the disk before the new file takes the name.
    SyncFile(files, FilteredFileNumber);
    SyncFile(files, DeletedFileNumber);
    // The run lock goes over to the new file before it takes the name, so that a copy of golf
    // started meanwhile finds the one or the other locked.
    if (auto refusal = MoveRunLock(ProgramLock, files.Open.at(FilteredFileNumber).Fd)) {
      Fail(*refusal, "in FilterData " + std::string(FilteredName));
    }
    // One by one, so that a late device error is reported.
    CloseFile(files, DataFileNumber);
    CloseFile(files, FilteredFileNumber);
    CloseFile(files, DeletedFileNumber);
    // One rename puts the new file in the old one's place: GOLF.DAT is always one of the two,
    // whole, and every purged golfer is in it or already in DELETED.DTA. GOLF.BAK is not used.
    renaming = true;
    ReplaceFile(files, FilteredName, DataName);
  } catch (const Failure&) {
    // Cleaning up on the way to the failure report: nothing here fails again. The old lock
    // stays taken until the program ends.
    for (int number : {FilteredFileNumber, DeletedFileNumber}) {
      try {
        CloseFile(files, number);
      } catch (const Failure&) {
      }
    }
    // A rename made but not yet synced in its folder leaves GOLFFILT.DAT gone: the purge then
    // stands, and the next start settles the journal.
    try {
      if (!renaming || FileExists(FilteredName)) UndoPurge(deletedLength);
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace

void PurgeMarkedRecords(Console& con, FileTable& files, GolferStore& store, GolferRecord& record) {
  ClearWorkArea(con);
  SetCursorVisible(con, false);
  FilterAndReplace(con, files, store, record);
  ReleasePreviousLock(ProgramLock);
  try {
    RemovePurgeJournal();
    ReindexFile(con, files, store, record);
  } catch (Failure& failure) {
    // The report must not read as if the purge had not happened.
    failure.Place += ", after the purge was done";
    throw;
  }
}
