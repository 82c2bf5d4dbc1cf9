#include "purge/filter_data.h"

#include <string>

#include "purge/record_to_text.h"
#include "purge/reindex_file.h"
#include "records/data_file.h"
#include "records/startup_checks.h"
#include "screen_kit/screen_kit.h"

namespace {

constexpr int FilteredFileNumber = 2;
constexpr int DeletedFileNumber = 3;
const std::string FilteredName = "GOLFFILT.DAT";
const std::string DeletedName = "DELETED.DTA";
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
// DELETED.DTA. Every write is synced before the next, so both files are whole on the disk
// when the loop ends.
void CopyRecords(Console& con, FileTable& files, GolferStore& store, GolferRecord& RecordBuffer) {
  int16_t KeptCount = 1;
  int16_t PurgedCount = 1;
  MoveCursor(con, 8, 20);
  PrintText(con, Channel::Screen, "Putting 0 records in ", Ending::Stay);
  PrintText(con, Channel::Screen, DeletedName, Ending::NewLine);

  const int16_t count = store.RecordCount;
  for (int16_t p = 1; p <= count; ++p) {
    ShowChecking(con, p);
    // Read by the position's own record number, not found again by key: with two records
    // under one key a search would give one of them twice and lose the other.
    ReadRecord(files, store.KeyIndex[p].RecordNumber, RecordBuffer);
    if (!IsMarked(RecordBuffer)) {
      RecordBytes bytes = EncodeRecord(RecordBuffer);
      PutRecord(files, FilteredFileNumber, KeptCount, bytes.data(), GolferRecordLength);
      ++KeptCount;
    } else {
      WriteFields(files, DeletedFileNumber, DeletedLine(RecordBuffer, store, p));
      ++PurgedCount;
      ShowPurged(con, int16_t(PurgedCount - 1));
    }
    ShowScreen(con);
  }
  ShowKept(con, int16_t(KeptCount - 1));
}

}  // namespace

void PurgeMarkedRecords(Console& con, FileTable& files, GolferStore& store,
                        GolferRecord& RecordBuffer) {
  ClearWorkArea(con);
  SetCursorVisible(con, false);
  // What an interrupted purge left is not part of this one.
  DiscardFile(files, FilteredName);
  OpenRecordFile(files, FilteredName, FilteredFileNumber, GolferRecordLength);
  OpenAppendFile(files, DeletedName, DeletedFileNumber);
  // Half a line left by a purge cut short must not run into the first line of this one.
  EndPartialLine(files, DeletedFileNumber);
  CopyRecords(con, files, store, RecordBuffer);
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
  ReplaceFile(files, FilteredName, DataName);
  ReleasePreviousLock(ProgramLock);
  try {
    ReindexFile(con, files, store, RecordBuffer);
  } catch (Failure& failure) {
    // The report must not read as if the purge had not happened.
    failure.Place += ", after the purge was done";
    throw;
  }
}
