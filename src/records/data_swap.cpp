#include "records/data_swap.h"

#include <algorithm>

#include "files/whole_file.h"
#include "records/data_file.h"
#include "records/journal.h"
#include "records/key_index.h"
#include "records/program_files.h"
#include "records/startup_checks.h"

namespace {

const char* const NewName = ImportNewFileName;

// GOLF.DAT of at most the records the index holds, and a partial one after them.
constexpr size_t LargestData = size_t(IndexCapacity + 1) * GolferRecordLength - 1;

void Decode(const std::string& bytes, DataRead& read) {
  size_t whole = bytes.size() / GolferRecordLength;
  read.TailBytes = bytes.size() % GolferRecordLength;
  read.Records.reserve(whole);
  const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t i = 0; i < whole; ++i)
    read.Records.push_back(DecodeRecordAt(at + i * GolferRecordLength));
}

// A GOLF.DAT that is not an ordinary file of one name is refused as golf's start-up refuses it.
bool Misfit(DataRead& read) {
  std::optional<std::string> misfit = CheckDataFile(DataFileName);
  if (!misfit) return false;
  read.Problem = DataProblem::Unreadable;
  read.Message = *misfit;
  return true;
}

bool TooMany(DataRead& read, long long records) {
  if (records <= IndexCapacity) return false;
  read.Problem = DataProblem::TooMany;
  read.Message = std::string(DataFileName) + " holds " + std::to_string(records) +
                 " records; golf can keep at most " + std::to_string(IndexCapacity);
  return true;
}

}  // namespace

std::string PartialRecordNote(size_t tailBytes) {
  return "it ends in " + std::to_string(tailBytes) +
         " bytes that are not a whole record; the new file leaves them out";
}

DataRead LookAtDataFile() {
  DataRead read;
  if (Misfit(read)) return read;
  WholeFile file = ReadWholeFile(DataFileName, {LargestData, false, false});
  switch (file.Problem) {
    case ReadProblem::None:
      Decode(file.Bytes, read);
      read.Bytes = std::move(file.Bytes);
      break;
    case ReadProblem::Missing:
      read.Missing = true;
      break;
    case ReadProblem::TooLarge:
      // Counted from the file's size where there is one: the read stopped at the bound.
      TooMany(read,
              (file.Size >= 0 ? file.Size : int64_t(file.Bytes.size()) + 1) / GolferRecordLength);
      break;
    default:
      read.Problem = DataProblem::Unreadable;
      read.Message = ReadProblemText(DataFileName, file);
      break;
  }
  return read;
}

namespace {

// A file that is not an ordinary one is refused here as the check refuses it.
DataRead RefusedRead(const LockRefusal& refusal) {
  DataRead read;
  read.Problem = refusal.Kind == LockRefusalKind::HeldByGolfOrImport
                     ? DataProblem::InUseByGolfOrImport
                 : refusal.Kind == LockRefusalKind::HeldByOther ? DataProblem::InUseByOther
                                                                : DataProblem::Unreadable;
  read.Message = refusal.Message;
  read.Holder = refusal.Holder;
  return read;
}

}  // namespace

std::optional<DataRead> LockHeldElsewhere() {
  std::optional<LockRefusal> refusal = LockHeldOnData();
  if (!refusal) return std::nullopt;
  return RefusedRead(*refusal);
}

DataRead LockDataFile(LockedData& data, DataRead& looked) {
  DataRead read;
  if (Misfit(read)) return read;
  // A GOLF.DAT made for the lock is replaced by the import's rename, which syncs the folder, or
  // has its name synced as the lock is released.
  if (auto refusal = AcquireRunLock(data.Lock, NameSync::WithFolder)) return RefusedRead(*refusal);
  try {
    read.JournalNotice = RecoverJournal(data.Files);
    GolferStore store;
    OpenDataFile(data.Files, store, DataFileName);
    const int32_t length = FileLength(data.Files, DataFileNumber);
    if (TooMany(read, length / GolferRecordLength)) return read;
    std::string bytes(static_cast<size_t>(length), '\0');
    const int32_t whole = length / GolferRecordLength;
    if (whole > 0) {
      GetRecords(data.Files, DataFileNumber, 1, whole, reinterpret_cast<uint8_t*>(bytes.data()));
    }
    const size_t wholeBytes = size_t(whole) * GolferRecordLength;
    if (looked.Problem == DataProblem::None && looked.Bytes.size() == size_t(length) &&
        std::string_view(looked.Bytes).substr(0, wholeBytes) ==
            std::string_view(bytes).substr(0, wholeBytes)) {
      read.Records = std::move(looked.Records);
      read.AsLooked = true;
    } else {
      Decode(bytes, read);
    }
    read.TailBytes = size_t(length % GolferRecordLength);
  } catch (const Failure& failure) {
    read.Problem = DataProblem::Unreadable;
    read.Message = failure.Message + " " + failure.Place;
  }
  return read;
}

ReplaceResult ReplaceWithImported(LockedData& data, const std::vector<GolferRecord>& records,
                                  std::function<void()> beforeRename) {
  // GOLFIMP.DAT counts only once renamed, and the rename syncs the folder: a power cut before
  // then leaves at most a GOLFIMP.DAT that the next import removes.
  DataReplacement replacement{NewName, RecordFileBytes(records), "in golf-import",
                              std::move(beforeRename), NameSync::WithFolder};
  ReplaceResult result = ReplaceDataFile(data.Files, data.Lock, replacement);
  if (result.Outcome == ReplaceOutcome::NotReplaced) {
    CloseAllFiles(data.Files);
    // GOLF.DAT is as it was; a GOLFIMP.DAT left here is removed by the next import.
    IgnoringFailure([&] { DiscardFile(NewName); });
  }
  return result;
}

int ReleaseDataFile(LockedData& data) {
  CloseAllFiles(data.Files);
  return ReleaseRunLock(data.Lock);
}
