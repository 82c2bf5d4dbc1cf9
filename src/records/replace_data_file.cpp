#include "records/replace_data_file.h"

#include "records/data_file.h"
#include "records/golfer_record.h"

namespace {

const char* const DataName = "GOLF.DAT";

// Everything up to the rename.
void WriteNewFile(FileTable& files, RunLock& lock, const DataReplacement& r) {
  // What an interrupted run left is not part of this one.
  DiscardFile(files, r.NewName);
  OpenRecordFile(files, r.NewName, r.FileNumber, GolferRecordLength);
  // One write and one sync: until the rename the file does not count.
  SetSyncEachWrite(files, r.FileNumber, false);
  const int32_t records = int32_t(r.Bytes.size() / GolferRecordLength);
  PutRecords(files, r.FileNumber, 1, records, r.Bytes.data());
  SyncFile(files, r.FileNumber);
  if (r.BeforeRename) r.BeforeRename();
  // A copy of golf started meanwhile finds the old file or the new one locked.
  if (auto refusal = MoveRunLock(lock, files.Open.at(r.FileNumber).Fd)) {
    Fail(refusal->Message, r.Operation + " " + r.NewName);
  }
  CloseFile(files, DataFileNumber);
  CloseFile(files, r.FileNumber);
}

}  // namespace

ReplaceResult ReplaceDataFile(FileTable& files, RunLock& lock, const DataReplacement& replacement) {
  try {
    WriteNewFile(files, lock, replacement);
  } catch (const Failure& failure) {
    IgnoringFailure([&] { CloseFile(files, replacement.FileNumber); });
    return {ReplaceOutcome::NotReplaced, failure};
  }
  try {
    ReplaceFile(files, replacement.NewName, DataName);
  } catch (const Failure& failure) {
    // A rename not made leaves the old file; one made stands, its folder not synced.
    return {failure.Kind == FailureKind::Done ? ReplaceOutcome::ReplacedNotSynced
                                              : ReplaceOutcome::NotReplaced,
            failure};
  }
  ReleasePreviousLock(lock);
  return {};
}
