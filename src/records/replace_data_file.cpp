#include "records/replace_data_file.h"

#include "records/data_file.h"
#include "records/golfer_record.h"
#include "records/program_files.h"

namespace {

// Everything up to the rename.
void WriteNewFile(FileTable& files, RunLock& lock, const DataReplacement& r) {
  // What an interrupted run left is not part of this one.
  DiscardFile(files, r.NewName);
  OpenRecordFile(files, r.NewName, NewDataFileNumber, GolferRecordLength);
  // One write and one sync: until the rename the file does not count.
  SetSyncEachWrite(files, NewDataFileNumber, false);
  const int32_t records = int32_t(r.Bytes.size() / GolferRecordLength);
  PutRecords(files, NewDataFileNumber, 1, records, r.Bytes.data());
  SyncFile(files, NewDataFileNumber);
  if (r.BeforeRename) r.BeforeRename();
  // A copy of golf started meanwhile finds the old file or the new one locked.
  if (auto refusal = MoveRunLock(lock, files.Open.at(NewDataFileNumber).Fd)) {
    Fail(refusal->Message, r.Operation + " " + r.NewName);
  }
  CloseFile(files, DataFileNumber);
  CloseFile(files, NewDataFileNumber);
}

}  // namespace

ReplaceResult ReplaceDataFile(FileTable& files, RunLock& lock, const DataReplacement& replacement) {
  try {
    WriteNewFile(files, lock, replacement);
  } catch (const Failure& failure) {
    IgnoringFailure([&] { CloseFile(files, NewDataFileNumber); });
    return {ReplaceOutcome::NotReplaced, failure};
  }
  try {
    ReplaceFile(files, replacement.NewName, DataFileName);
  } catch (const Failure& failure) {
    // A rename not made leaves the old file; one made stands, its folder not synced.
    return {failure.Kind == FailureKind::Done ? ReplaceOutcome::ReplacedNotSynced
                                              : ReplaceOutcome::NotReplaced,
            failure};
  }
  ReleasePreviousLock(lock);
  return {};
}
