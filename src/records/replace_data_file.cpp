#include "records/replace_data_file.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "records/data_file.h"
#include "records/golfer_record.h"
#include "records/program_files.h"

namespace {

std::string UserName(uint32_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid_t(uid), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  }
  return "uid " + std::to_string(uid);
}

std::string GroupName(uint32_t gid) {
  struct group entry {};
  struct group* found = nullptr;
  std::vector<char> buffer(16384);
  if (getgrgid_r(gid_t(gid), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return std::string(found->gr_name) + " (gid " + std::to_string(gid) + ")";
  }
  return "gid " + std::to_string(gid);
}

std::string OctalMode(uint32_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode));
  return text;
}

// What standard error says when the new file could not keep all of the old one's access.
std::optional<std::string> AccessNotice(const FileFacts& old, const AccessKept& kept) {
  if (kept.Owner && kept.Group) return std::nullopt;
  const uint32_t self = uint32_t(geteuid());
  std::string notice =
      std::string(DataFileName) + " now belongs to " + UserName(kept.Owner ? old.Owner : self);
  if (!kept.Owner) {
    notice += ", who replaced it, not to its owner " + UserName(old.Owner) +
              " (only the superuser can give a file away)";
  }
  if (kept.Group) {
    notice +=
        "; its mode " + OctalMode(old.Mode) + " and group " + GroupName(old.Group) + " were kept.";
  } else {
    notice += "; its mode " + OctalMode(old.Mode) + " was kept without the group's rights, as " +
              GroupName(old.Group) + " could not be kept.";
  }
  return notice;
}

std::string ReplacedPlace(const DataReplacement& r) {
  return r.Operation + " " + DataFileName;
}

// The rename goes only over the file this run locked and read: one put under the name since (a
// backup restored, a sync client's copy) is not lost under a copy of the old one. The last look
// is the last call before the rename.
void CheckStillNamed(const FileFacts& old, const DataReplacement& r) {
  std::optional<FileFacts> named = FactsOfFile(DataFileName);
  if (!named || !named->SameFile(old)) Fail(DataFileReplaced, ReplacedPlace(r));
}

// Everything up to the rename; what could not be kept of the old file's access.
std::optional<std::string> WriteNewFile(FileTable& files, RunLock& lock, const DataReplacement& r) {
  const FileFacts old = FactsOfOpenFile(files, DataFileNumber);
  // What an interrupted run left is not part of this one.
  DiscardFile(r.NewName);
  // Made for its maker alone, then given the old file's access before anything is in it.
  OpenPrivateRecordFile(files, r.NewName, NewDataFileNumber, GolferRecordLength, r.NewNameSync);
  std::optional<std::string> notice =
      AccessNotice(old, TakeAccessOf(files, NewDataFileNumber, DataFileNumber));
  // One write and one sync: until the rename the file does not count.
  SetSyncEachWrite(files, NewDataFileNumber, false);
  const int32_t records = int32_t(r.Bytes.size() / GolferRecordLength);
  PutRecords(files, NewDataFileNumber, 1, records, r.Bytes.data());
  SyncFile(files, NewDataFileNumber);
  if (r.BeforeRename) r.BeforeRename();
  // The file read must be the one locked (the tools open them one after the other).
  CheckNameLeadsToFile(files, DataFileNumber, DataFileReplaced, ReplacedPlace(r));
  if (int error = LockedFileNamed(lock)) {
    Fail(error == ESTALE ? DataFileReplaced : FileErrorMessage(error), ReplacedPlace(r));
  }
  // A copy of golf started meanwhile finds the old file or the new one locked.
  if (auto refusal = MoveRunLock(lock, files.Open.at(NewDataFileNumber).Fd)) {
    Fail(refusal->Message, r.Operation + " " + r.NewName);
  }
  CloseFile(files, DataFileNumber);
  CloseFile(files, NewDataFileNumber);
  CheckStillNamed(old, r);
  return notice;
}

}  // namespace

ReplaceResult ReplaceDataFile(FileTable& files, RunLock& lock, const DataReplacement& replacement) {
  std::optional<std::string> notice;
  try {
    notice = WriteNewFile(files, lock, replacement);
  } catch (const Failure& failure) {
    IgnoringFailure([&] { CloseFile(files, NewDataFileNumber); });
    return {ReplaceOutcome::NotReplaced, failure};
  }
  try {
    ReplaceFile(replacement.NewName, DataFileName);
  } catch (const Failure& failure) {
    // A rename not made leaves the old file; one made stands, its folder not synced.
    return {failure.Kind == FailureKind::Done ? ReplaceOutcome::ReplacedNotSynced
                                              : ReplaceOutcome::NotReplaced,
            failure, notice};
  }
  // The folder sync after the rename has put GOLF.DAT's name on the disk.
  lock.NameUnsynced = false;
  ReleasePreviousLock(lock);
  return {ReplaceOutcome::Replaced, std::nullopt, notice};
}
