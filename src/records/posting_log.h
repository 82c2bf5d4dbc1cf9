#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/golfer_record.h"
#include "records/program_files.h"

// POSTED.LOG in the club's folder: one line for each step of a posting of scores, of a posting
// taken back, and of a corrected sheet posted in place of another, so that a sheet is not posted
// twice by mistake, a posting can be taken back, and a step cut short can be told apart from one
// done. Each job writes a pending line ("posting", "taking back", "replacing"), synced before the
// new GOLF.DAT takes the name, then its word ("posted", "taken back", "replaced") once the name
// is on the disk; the run after a crash writes the word, or its "not" form, for a pending line it
// finds alone, from which of the two files GOLF.DAT is. Fields are separated by tabs; the last is
// a check of the line, so that a line cut short by a crash is never read as one. The file layer
// ends each line with CR LF. The check and the fingerprints are XXH3 (FingerprintHex); lines
// written before hold a fingerprint of an earlier kind, of the same 16 digits, which is read
// still, so that a posting an earlier golf-import left pending is settled.

// A round of a sheet as it was posted: the pair, and the date the record took with it (empty when
// neither the row nor --date gave one).
struct LoggedRound {
  Round Pair;
  std::string Date;  // mm-dd-yy

  bool operator==(const LoggedRound&) const = default;
};

// One golfer of a posting as the log keeps them: the whole record before and after it (byte for
// byte as GOLF.DAT held them), so that the posting can be taken back, and the rounds it added.
// A line written now keeps the two records in POSTED.REC; read from it, they hold only the key,
// handicap and scores to date until JoinKeptRecords puts the rest in.
struct LoggedGolfer {
  GolferRecord Was;
  GolferRecord Now;
  std::vector<LoggedRound> Added;  // in the order added

  bool operator==(const LoggedGolfer&) const = default;
};

// The golfer's key as golf compares it: the record's key without its trailing blanks.
std::string KeyOf(const GolferRecord& record);

struct PostingLine {
  // Pending: the line written before the rename; Posted and NotPosted: the word settling it
  // (for a take-back "taken back" and "not taken back", for a replacement "replaced" and "not
  // replaced").
  enum class Kind { Pending, Posted, NotPosted } What = Kind::Pending;
  enum class Job { Post, TakeBack, Replace } Does = Job::Post;
  std::string Day;   // YYYY-MM-DD, local time
  std::string Time;  // HH:MM:SS
  // The SHA-256 of the sheet's rows as posted (64 hexadecimal digits; SheetDigest), and the
  // fingerprints (FingerprintHex) of GOLF.DAT's records before and after the job (Before only in
  // a pending line). A take-back names the sheet of the posting it takes back.
  std::string Sheet;
  std::string Before;
  std::string After;
  // TakeBack and Replace: the posting taken back, by its sheet and the GOLF.DAT it made (the
  // newest earlier one of those that still stands).
  std::string OfSheet;
  std::string OfAfter;
  // Pending only: the sheet as it was named (a take-back's: the file it was asked for).
  std::string FileName;
  // Post and Replace pending lines: the golfers, in the order of their first rows. A line of the
  // old form (before the log kept records) has its golfers as texts "KEY (80, 72) (81, 71)" in
  // OldGolfers only; it cannot be taken back.
  bool KeepsRecords = false;
  std::vector<LoggedGolfer> Golfers;
  std::vector<std::string> OldGolfers;
  // Counted whether or not the golfers are kept.
  int GolferCount = 0;
  int RoundCount = 0;
  // Post and Replace pending lines written now: the golfers' records are in POSTED.REC, the two
  // of each golfer one after the other (KeptRecordsOf), from byte RecordsAt on, RecordsLength
  // bytes whose fingerprint is RecordsCheck. Read, the golfers' records are not whole while it
  // is set.
  bool RecordsApart = false;
  uint64_t RecordsAt = 0;
  uint64_t RecordsLength = 0;
  std::string RecordsCheck;
};

// What POSTED.REC keeps of a posting's golfers: each one's record before it, then after it.
constexpr size_t KeptPairLength = 2 * GolferRecordLength;
std::string KeptRecordsOf(const std::vector<LoggedGolfer>& golfers);

// The golfers' whole records of a line read whole (RecordsApart) from POSTED.REC's bytes; what
// is wrong, when they are not there as written ("POSTED.REC ends before the records of its
// golfers"). Nothing to do for a line that holds its records.
std::optional<std::string> JoinKeptRecords(PostingLine& line, std::string_view kept);

// The line without its end; tabs, line ends and backslashes inside a text are written \t, \r,
// \n and \\. A pending Post or Replace line is written in the form that names its golfers'
// records in POSTED.REC when RecordsApart is set, and otherwise in the one that holds them.
std::string PostingLineText(const PostingLine& line);

// What is kept of a pending line's golfers, all of which are checked and counted: nothing, their
// keys and rounds (Added, and Now's KeyName alone: what the search for a sheet posted before
// compares), or whole.
enum class LoggedFields { None, Rounds, Whole };

// Nothing for a line that is not one of these (cut short, or changed by hand).
std::optional<PostingLine> ReadPostingLine(std::string_view text,
                                           LoggedFields golfers = LoggedFields::Whole);

// What the log says of each job, in its order.
struct LoggedPosting {
  PostingLine Entry;  // its pending line, the golfers not kept
  // Posted: the job went in (a take-back: the posting was taken back).
  enum class Outcome { Unsettled, Posted, NotPosted } Said = Outcome::Unsettled;
  // Post and Replace that went in: taken back or replaced since (by the job at By).
  enum class Fate { Stands, TakenBack, Replaced } Later = Fate::Stands;
  int By = -1;
  // TakeBack and Replace: the job it takes back, by its place in Postings; -1 when the log holds
  // no such posting standing.
  int Target = -1;
  // Where the pending line is in the log's text, to read its golfers when they are needed.
  size_t At = 0;
  size_t Length = 0;
};
struct PostingHistory {
  std::vector<LoggedPosting> Postings;
  int UnreadLines = 0;  // lines that are none of these, the last one left without its end too
};

// The whole file's text, the golfers of its postings not kept. A word settles the last pending
// line before it of the same job, sheet and new GOLF.DAT that is still unsettled.
PostingHistory ReadPostingLog(std::string_view text);

// GOLF.DAT's records (their bytes) as a line's before= and after= name them: Hex in the lines
// written now, Earlier in those an earlier golf-import wrote.
struct DataFingerprint {
  std::string Hex;
  std::string Earlier;
};
DataFingerprint FingerprintOfData(std::string_view recordBytes);

// Whether a before= or after= of the log names these records, in either kind.
bool NamesData(std::string_view logged, const DataFingerprint& data);

// The pending line of a job with its golfers, from the text the history was read from.
PostingLine ReadLoggedLine(std::string_view text, const LoggedPosting& posting,
                           LoggedFields golfers = LoggedFields::Whole);

// GOLF.DAT's records as the log names them: RecordsDigest as a line written now does (its Hex).
DataFingerprint FingerprintOfRecords(const std::vector<GolferRecord>& records);
std::string RecordsDigest(const std::vector<GolferRecord>& records);

// Each pending line without a word settled by what GOLF.DAT is now (its records' fingerprints):
// the file it made (went in) or the file it found (did not). Any other GOLF.DAT (golf changed it
// since) leaves it Unsettled: whether it went in cannot be told. Returns the words to append,
// dated day and time.
std::vector<PostingLine> SettlePostings(PostingHistory& history, const DataFingerprint& current,
                                        const std::string& day, const std::string& time);
