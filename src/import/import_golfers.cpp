// The run of golf-import once its arguments are understood: the input read, the golfers merged
// with GOLF.DAT, and the new file written under the lock, all or nothing.

#include "import/import_golfers.h"

#include <optional>
#include <string>
#include <utility>

#include "command_line/command_line.h"
#include "files/files.h"
#include "files/whole_file.h"
#include "import/csv_reader.h"
#include "import/data_swap.h"
#include "import/deleted_reader.h"
#include "import/import_report.h"
#include "import/json_reader.h"
#include "import/merge.h"
#include "import/run_import.h"
#include "records/run_lock.h"
#include "text/failure.h"

namespace {

// A club's file is small; this keeps a wrong file (a disk image) from filling the memory.
constexpr size_t LargestInput = 64u << 20;

// The whole input; nothing, with the reason, when it cannot be read.
std::optional<std::string> ReadInput(const std::string& path, std::istream& in, std::string& text) {
  const bool standardInput = path == "-";
  WholeFile input = standardInput ? ReadWholeStream(in, LargestInput)
                                  : ReadWholeFile(path, {LargestInput, false, true});
  text = std::move(input.Bytes);
  if (input.Problem == ReadProblem::None) return std::nullopt;
  if (input.Problem == ReadProblem::TooLarge) {
    return standardInput ? "standard input is too large for a club"
                         : path + " is too large for a club's golfers";
  }
  return ReadProblemText(standardInput ? "standard input" : path, input);
}

bool LooksLikeJson(const std::string& text) {
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  at = text.find_first_not_of(" \t\r\n", at);
  return at != std::string::npos && text[at] == '[';
}

ImportSource ReadSource(const ImportRequest& request, const std::string& text) {
  ImportSource source;
  source.Name = request.Path == "-" ? "(standard input)" : request.Path;
  source.Rules = request.Rules;
  if (request.Deleted) {
    ReadDeletedGolfers(text, request.Keys, source);
  } else if (LooksLikeJson(text)) {
    ReadJsonGolfers(text, source);
  } else {
    ReadCsvGolfers(text, source);
  }
  return source;
}

std::string Golfers(int n) {
  return std::to_string(n) + (n == 1 ? " golfer" : " golfers");
}

size_t RefusalCount(const ImportSource& source, const MergeResult& merge) {
  return source.Refusals.size() + merge.Refusals.size();
}

// Golfers refused and reasons apart: one golfer may have several, a file refusal none.
int Refused(std::ostream& err, int golfers, size_t refusals, size_t held) {
  err << "golf-import: ";
  if (golfers > 0) {
    err << Golfers(golfers) << " refused, " << refusals << (refusals == 1 ? " reason" : " reasons");
  } else {
    err << refusals << (refusals == 1 ? " refusal" : " refusals");
  }
  err << "; nothing was written (GOLF.DAT holds " << held << ")\n";
  return 1;
}

// "1 golfer added, 2 updated", as the mode counts them; would gives the dry run's form.
std::string Counts(const MergeResult& merge, const ImportRequest& request, bool would) {
  std::string out = Golfers(merge.Added) + (would ? " would be" : "") +
                    (request.Deleted ? " restored" : " added");
  switch (request.Existing) {
    case ExistingGolfer::Refuse:
    case ExistingGolfer::Replace:
      out += ", " + std::to_string(merge.Replaced) + " replaced";
      break;
    case ExistingGolfer::Update:
      out += ", " + std::to_string(merge.Updated) + " updated";
      if (merge.Unchanged > 0) out += ", " + std::to_string(merge.Unchanged) + " unchanged";
      break;
    case ExistingGolfer::Skip:
      out += ", " + std::to_string(merge.Skipped) + " left as " +
             (merge.Skipped == 1 ? "it was" : "they were") + " (in GOLF.DAT already)";
      break;
  }
  return out;
}

// A purge cut before its rename leaves its journal and its new file, and lines in DELETED.DTA
// for golfers still in GOLF.DAT; golf's next start cuts those lines off again.
bool PurgeLeftUnfinished() {
  return FileExists("GOLFFILT.JNL") && FileExists("GOLFFILT.DAT");
}

// The exit status for GOLF.DAT that could not be read or locked.
int DataRefused(std::ostream& err, const DataRead& data) {
  const bool inUse =
      data.Problem == DataProblem::InUseByGolf || data.Problem == DataProblem::InUseByOther;
  err << "golf-import: " << data.Message;
  if (inUse) {
    // A reader's lock is not golf's: the user waits for whatever holds it.
    const std::string holder = data.Problem == DataProblem::InUseByOther ? "that program"
                               : data.Holder.empty()                     ? "it"
                                                                         : data.Holder;
    err << " Nothing was imported; run golf-import again once " << holder << " has ended.";
  }
  err << "\n";
  return inUse || data.Problem == DataProblem::TooMany ? 1 : 2;
}

// Under the lock: merged again when golf changed the file since it was looked at, then written.
int WriteUnderLock(const ImportRequest& request, const ImportSource& source, const DataRead& data,
                   MergeResult merge, std::ostream& out, std::ostream& err) {
  LockedData locked;
  DataRead current = LockDataFile(locked);
  // Out of memory on the way too: the lock is let go, and the name of a GOLF.DAT made for it
  // synced, on every way out.
  struct Release {
    LockedData& Data;
    ~Release() { ReleaseDataFile(Data); }
  } release{locked};
  if (current.JournalNotice) err << "golf-import: " << *current.JournalNotice << "\n";
  if (current.Problem != DataProblem::None) {
    ReleaseDataFile(locked);
    return DataRefused(err, current);
  }
  if (current.Records != data.Records) {
    merge = MergeGolfers(current.Records, source, request.Existing);
    if (!merge.Refusals.empty()) {
      ImportReport again;
      for (const Finding& f : merge.Refusals) again.Finding(f, false);
      again.Print(out, err);
      ReleaseDataFile(locked);
      return Refused(err, RefusedGolfers(merge), merge.Refusals.size(), current.Records.size());
    }
  }
  ReplaceResult result = ReplaceWithImported(locked, merge.Records);
  ReleaseDataFile(locked);
  if (result.Notice) err << "golf-import: " << *result.Notice << "\n";
  if (result.What) {
    err << "golf-import: " << result.What->Message << " " << result.What->Place
        << (result.Outcome == ReplaceOutcome::NotReplaced ? "; GOLF.DAT has not been changed"
                                                          : "; the new GOLF.DAT is in place")
        << "\n";
    return 2;
  }
  // Said once the new file is in place, never before.
  ImportReport changes;
  DescribeChanges(changes, source, merge);
  changes.Print(out, err);
  err << "golf-import: " << Counts(merge, request, false) << "; GOLF.DAT now holds "
      << merge.Records.size() << "\n";
  return FinishOutput(ImportCommandLine(), out, err, 0);
}

}  // namespace

int ImportGolfers(const ImportRequest& request, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  if (request.Deleted && PurgeLeftUnfinished()) {
    err << "golf-import: a purge was cut short in this folder (GOLFFILT.JNL and GOLFFILT.DAT are "
           "left), so DELETED.DTA may hold golfers still in GOLF.DAT. Start golf once, which puts "
           "the folder back, then run golf-import again. Nothing was imported.\n";
    return 1;
  }
  std::string text;
  if (auto problem = ReadInput(request.Path, in, text)) {
    err << "golf-import: " << *problem << "\n";
    return 2;
  }
  ImportSource source = ReadSource(request, text);

  DataRead data = LookAtDataFile();
  if (data.Problem != DataProblem::None) return DataRefused(err, data);
  MergeResult merge = MergeGolfers(data.Records, source, request.Existing);
  const size_t refusals = RefusalCount(source, merge);
  // A dry run the lock would refuse says what the real run says, and no plan of a run that
  // cannot happen now.
  const std::optional<DataRead> held =
      request.DryRun && refusals == 0 ? LockHeldElsewhere() : std::nullopt;
  ImportReport report;
  Describe(report, source, merge, data, request.DryRun && !held, request.Deleted);
  report.Print(out, err);
  if (refusals > 0) {
    return Refused(err, RefusedGolfers(merge), refusals, data.Records.size());
  }
  if (held) return FinishOutput(ImportCommandLine(), out, err, DataRefused(err, *held));
  if (request.DryRun) {
    err << "golf-import: dry run: " << Counts(merge, request, true) << "; GOLF.DAT would hold "
        << merge.Records.size() << "; nothing was written\n";
    return FinishOutput(ImportCommandLine(), out, err, 0);
  }
  if (merge.Records == data.Records) {
    err << "golf-import: " << Counts(merge, request, false) << "; GOLF.DAT unchanged, holds "
        << data.Records.size() << "\n";
    return 0;
  }
  return WriteUnderLock(request, source, data, std::move(merge), out, err);
}
