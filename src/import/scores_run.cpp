// The run of golf-import --scores: the sheet read, the posting log settled and checked, the
// rounds added, the new GOLF.DAT put in place with the log entry on each side of its rename.

#include "import/scores_run.h"

#include <ctime>
#include <optional>

#include "command_line/command_line.h"
#include "files/files.h"
#include "files/whole_file.h"
#include "import/data_swap.h"
#include "import/import_report.h"
#include "import/post_scores.h"
#include "import/run_import.h"
#include "records/posting_log.h"
#include "records/program_files.h"
#include "text/sha256.h"

namespace {

// A club's sheet, and a log of many years of postings, are far smaller.
constexpr size_t LargestSheet = 64u << 20;
// 64u << 20 is 67,108,864 bytes. A larger log stops the run before anything is posted, as earlier
// postings of the sheet could not be looked up in it.
constexpr size_t LargestLog = 64u << 20;

// Returns what went wrong, or nullopt on success. text is filled in both cases and may be used
// only when nothing is returned.
std::optional<std::string> ReadSheet(const std::string& path, std::istream& in, std::string& text) {
  const bool standardInput = path == "-";
  WholeFile input = standardInput ? ReadWholeStream(in, LargestSheet)
                                  : ReadWholeFile(path, {LargestSheet, false, true});
  text = std::move(input.Bytes);
  if (input.Problem == ReadProblem::None) return std::nullopt;
  const std::string name = standardInput ? "standard input" : path;
  if (input.Problem == ReadProblem::TooLarge) return name + " is too large for a results sheet";
  return ReadProblemText(name, input);
}

DataFingerprint RecordsDigest(const std::vector<GolferRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * GolferRecordLength);
  for (const GolferRecord& record : records) {
    const RecordBytes one = EncodeRecord(record);
    bytes.append(reinterpret_cast<const char*>(one.data()), one.size());
  }
  return FingerprintOfData(bytes);
}

// Taken once in a run, so all the log lines it writes carry the same day and time.
struct Now {
  std::string Day;
  std::string Time;
};

Now LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char day[16];
  char time[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {day, time};
}

// Words why GOLF.DAT could not be used and picks the status: 1 when another program has it or
// there are too many records, 2 for the rest. The full stop is added only if the message lacks
// one, since a new sentence follows.
int DataRefused(std::ostream& err, const DataRead& data) {
  const bool inUse =
      data.Problem == DataProblem::InUseByGolf || data.Problem == DataProblem::InUseByOther;
  err << "golf-import: " << data.Message << (data.Message.ends_with(".") ? "" : ".")
      << " Nothing was posted";
  if (inUse) {
    err << "; run golf-import again once "
        << (data.Problem == DataProblem::InUseByGolf ? "golf" : "that program") << " has ended";
  }
  err << ".\n";
  return inUse || data.Problem == DataProblem::TooMany ? 1 : 2;
}

// The log's postings, each Pending line without a later word settled by what GOLF.DAT is now:
// the file it made (Posted) or the file it found (NotPosted). Any other GOLF.DAT (golf changed
// it since) leaves it Unsettled: whether it went in cannot be told.
struct SettledLog {
  PostingHistory History;
  std::vector<std::string> NewLines;  // the settling lines to append
};

// Changes only its own copy of the history and returns the lines to append, so a dry run can use
// the settled outcome without writing to the log.
SettledLog SettleLog(std::string_view text, const DataFingerprint& currentDigest, const Now& now) {
  SettledLog log{ReadPostingLog(text), {}};
  for (LoggedPosting& posting : log.History.Postings) {
    if (posting.Said != LoggedPosting::Outcome::Unsettled) continue;
    // The new line repeats the entry, with its sheet and digests, and changes only the kind and
    // the time.
    PostingLine word = posting.Entry;
    // For an entry that leads from A to B: a GOLF.DAT that is B now means the posting went in, A
    // means it did not, and C leaves the entry open with no line added.
    if (NamesData(posting.Entry.After, currentDigest)) {
      posting.Said = LoggedPosting::Outcome::Posted;
      word.What = PostingLine::Kind::Posted;
    } else if (NamesData(posting.Entry.Before, currentDigest)) {
      posting.Said = LoggedPosting::Outcome::NotPosted;
      word.What = PostingLine::Kind::NotPosted;
    } else {
      continue;
    }
    word.Day = now.Day;
    word.Time = now.Time;
    log.NewLines.push_back(PostingLineText(word));
  }
  return log;
}

// Why the sheet is not posted again: its contents were posted, or may have been.
std::optional<std::string> PostedBefore(const PostingHistory& history, const std::string& sheet) {
  // Goes from the newest entry back, so the message names the latest posting that counts. The
  // match is on the digest of the contents, so a renamed copy of a sheet is still found; entries
  // known not to have gone in are passed over.
  for (auto it = history.Postings.rbegin(); it != history.Postings.rend(); ++it) {
    const PostingLine& entry = it->Entry;
    if (entry.Sheet != sheet || it->Said == LoggedPosting::Outcome::NotPosted) continue;
    const std::string when = entry.Day + " at " + entry.Time + " (as \"" + entry.FileName + "\")";
    if (it->Said == LoggedPosting::Outcome::Posted) {
      return "posted before, on " + when + ", as " + PostingLogName +
             " says; --again posts it once more";
    }
    return "a posting of these scores on " + when +
           " was cut short, and GOLF.DAT has changed since, so whether it went in cannot be "
           "told: look at the golfers' scores, and post with --again if they are not there";
  }
  return std::nullopt;
}

// Can end in a Failure, so callers run it, and AppendLog too, where a Failure is caught.
void OpenLog(FileTable& files) {
  OpenAppendFile(files, PostingLogName, PostingLogFileNumber);
  const int links = FileLinks(files, PostingLogFileNumber);
  if (links > 1) {
    Fail(std::string(PostingLogName) + " has " + std::to_string(links) +
             " links; golf-import appends only to a file of one name",
         std::string("in golf-import ") + PostingLogName);
  }
  // Half a line left by a run cut short must not run into the next one.
  EndPartialLine(files, PostingLogFileNumber);
}

// Opens the log at the first line that needs it. The sync setting is made anew at each call, so
// that a line written without it does not decide for the next.
void AppendLog(FileTable& files, const std::string& line, bool sync = true) {
  if (files.Open.count(PostingLogFileNumber) == 0) OpenLog(files);
  SetSyncEachWrite(files, PostingLogFileNumber, sync);
  WriteFields(files, PostingLogFileNumber, {line});
}

std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The closing line of a refused run; held is the number of records GOLF.DAT had when it was read.
int Refused(std::ostream& err, size_t refusals, size_t held) {
  err << "golf-import: " << Counted(int(refusals), "refusal", "refusals")
      << "; nothing was written (GOLF.DAT holds " << held << ")\n";
  return 1;
}

}  // namespace

int PostScoresRun(const ScoresRequest& request, std::istream& in, std::ostream& out,
                  std::ostream& err) {
  // The sheet is read in full before GOLF.DAT is locked, so waiting for standard input does not
  // keep others from the data.
  std::string text;
  if (auto problem = ReadSheet(request.Path, in, text)) {
    err << "golf-import: " << *problem << "; nothing was posted\n";
    return ExitUsage;
  }
  const std::string name = request.Path == "-" ? "(standard input)" : request.Path;
  const ScoreSheet sheet = ReadScoreSheet(text, name, request.Rules);
  const std::string sheetDigest = Sha256Hex(sheet.Contents);

  LockedData locked;
  // A dry run takes no lock. If another program holds it, that answer stands in for the data and
  // the run ends in DataRefused; otherwise the file is only looked at.
  std::optional<DataRead> lockHeld = request.DryRun ? LockHeldElsewhere() : std::nullopt;
  DataRead data = lockHeld ? *lockHeld : request.DryRun ? LookAtDataFile() : LockDataFile(locked);
  // Every way out of the real run from here lets the lock go.
  struct Release {
    LockedData& Data;
    // False for a dry run, which has nothing to give back. The object is declared after locked and
    // so is destroyed before it, while the reference still holds.
    bool Locked;
    ~Release() {
      if (Locked) ReleaseDataFile(Data);
    }
  } release{locked, !request.DryRun};
  if (data.JournalNotice) err << "golf-import: " << *data.JournalNotice << "\n";
  if (data.Problem != DataProblem::None) return DataRefused(err, data);

  WholeFile logFile = ReadWholeFile(PostingLogName, {LargestLog, true, false});
  // A missing log is no problem: its text is empty, and so is the history read from it.
  if (logFile.Problem != ReadProblem::None && logFile.Problem != ReadProblem::Missing) {
    err << "golf-import: "
        << (logFile.Problem == ReadProblem::TooLarge
                ? std::string(PostingLogName) + " is too large to be a posting log"
                : ReadProblemText(PostingLogName, logFile))
        << "; nothing was posted\n";
    return ExitUsage;
  }
  const Now now = LocalNow();
  const DataFingerprint currentDigest = RecordsDigest(data.Records);
  const SettledLog log = SettleLog(logFile.Bytes, currentDigest, now);
  // A dry run goes by the settled outcomes in memory and leaves the log as it is.
  if (!request.DryRun && !log.NewLines.empty()) {
    // A posting cut short by a crash is settled before anything else changes GOLF.DAT.
    try {
      for (const std::string& line : log.NewLines) AppendLog(locked.Files, line);
    } catch (const Failure& failure) {
      err << "golf-import: " << failure.Message << " " << failure.Place << "; nothing was posted\n";
      return ExitUsage;
    }
  }

  const size_t held = data.Records.size();
  // Still only in memory. The refusals of the sheet, of the matching and of the log are all
  // gathered before any of them ends the run, so the user sees them together.
  const ScorePosting posting = PostScores(std::move(data.Records), sheet);
  ImportReport report;
  for (const Finding& f : sheet.Notes) report.Finding(f, true);
  for (const Finding& f : sheet.Refusals) report.Finding(f, false);
  for (const Finding& f : posting.Refusals) report.Finding(f, false);
  size_t refusals = sheet.Refusals.size() + posting.Refusals.size();
  auto refuse = [&](const std::string& message) {
    report.Finding({name, 0, "", message}, false);
    ++refusals;
  };
  // Said only when nothing else was refused; a sheet whose rows were all refused has no rounds
  // either, and this would just add noise.
  if (refusals == 0 && posting.Rounds == 0) refuse("holds no scores to post");
  if (auto before = PostedBefore(log.History, sheetDigest); before && !request.Again) {
    refuse(*before);
  }
  // A note, not a refusal: the count stays as it is and the posting goes on.
  if (log.History.UnreadLines > 0) {
    report.Finding({PostingLogName, 0, "",
                    Counted(log.History.UnreadLines, "line", "lines") +
                        " that golf-import did not write, or a crash cut short, left unread"},
                   true);
  }
  // Called only once refusals are ruled out, and in a real run only after GOLF.DAT is replaced, so
  // the report never says "added" of a round that was not stored.
  auto golferLines = [&](bool dryRun) {
    for (const PostedGolfer& golfer : posting.Golfers) {
      report.Entries.push_back(
          {golfer.Line, true,
           name + ":" + std::to_string(golfer.Line) + ": " + PostingLineFor(golfer, dryRun)});
    }
  };
  if (refusals > 0) {
    report.Print(out, err);
    return Refused(err, refusals, held);
  }
  const std::string posted = Counted(int(posting.Golfers.size()), "golfer", "golfers") + ", " +
                             Counted(posting.Rounds, "round", "rounds");
  if (request.DryRun) {
    golferLines(true);
    report.Print(out, err);
    err << "golf-import: dry run: " << posted << " would be posted; nothing was written\n";
    return FinishOutput(ImportCommandLine(), out, err, ExitDone);
  }

  // Holds the digest of GOLF.DAT before and after, which is all a later run needs to settle the
  // entry should this one stop halfway. The closing lines below are copies of it with another
  // kind.
  PostingLine pending;
  pending.What = PostingLine::Kind::Pending;
  pending.Day = now.Day;
  pending.Time = now.Time;
  pending.Sheet = sheetDigest;
  pending.Before = currentDigest.Hex;
  pending.After = RecordsDigest(posting.Records).Hex;
  pending.FileName = name;
  for (const PostedGolfer& golfer : posting.Golfers)
    pending.Golfers.push_back(PostedRounds(golfer));
  bool pendingWritten = false;
  ReplaceResult result;
  try {
    // Opened ahead of the replacement, so a log that cannot be opened ends the run with GOLF.DAT
    // unchanged.
    if (locked.Files.Open.count(PostingLogFileNumber) == 0) OpenLog(locked.Files);
    // On the disk before the new file takes the name: a posting is never in GOLF.DAT alone.
    result = ReplaceWithImported(locked, posting.Records, [&] {
      AppendLog(locked.Files, PostingLineText(pending));
      pendingWritten = true;
    });
  } catch (const Failure& failure) {
    result = {ReplaceOutcome::NotReplaced, failure};
  }
  if (result.What) {
    report.Print(out, err);
    // Closes the pending entry if it got into the log. A failure here can be ignored: the next run
    // finds GOLF.DAT matching Before and writes the same verdict.
    if (result.Outcome == ReplaceOutcome::NotReplaced && pendingWritten) {
      PostingLine word = pending;
      word.What = PostingLine::Kind::NotPosted;
      IgnoringFailure([&] { AppendLog(locked.Files, PostingLineText(word)); });
    }
    err << "golf-import: " << result.What->Message << " " << result.What->Place
        << (result.Outcome == ReplaceOutcome::NotReplaced
                ? "; GOLF.DAT has not been changed, nothing was posted"
                : "; the new GOLF.DAT is in place, and the next run of golf-import --scores "
                  "settles its entry in " +
                      std::string(PostingLogName))
        << "\n";
    return ExitUsage;
  }
  golferLines(false);
  report.Print(out, err);
  PostingLine word = pending;
  word.What = PostingLine::Kind::Posted;
  try {
    // Not synced: while GOLF.DAT is the file the posting made, its pending line says as much to
    // the next run; this line keeps saying it after golf has changed the file.
    AppendLog(locked.Files, PostingLineText(word), false);
  } catch (const Failure& failure) {
    // The rounds are stored by now, so the message has to say so although the status is ExitUsage;
    // otherwise the user might post the sheet a second time.
    err << "golf-import: " << failure.Message << " " << failure.Place << "; " << posted
        << " are posted and the new GOLF.DAT is in place; the next run of golf-import --scores "
           "settles the entry in "
        << PostingLogName << "\n";
    return ExitUsage;
  }
  err << "golf-import: " << posted << " posted from " << name << " and logged in " << PostingLogName
      << "; GOLF.DAT holds " << posting.Records.size() << "\n";
  return FinishOutput(ImportCommandLine(), out, err, ExitDone);
}
