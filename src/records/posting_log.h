#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/program_files.h"

// POSTED.LOG in the club's folder: one line for each step of a posting of scores, so that a
// sheet is not posted twice by mistake and a posting cut short can be told apart from one done.
// A posting writes a Pending line, synced before the new GOLF.DAT takes the name, then a Posted
// line once the name is on the disk; the run after a crash writes Posted or NotPosted for a
// Pending line it finds alone, from which of the two files GOLF.DAT is. Fields are separated by
// tabs; the last is a check of the line, so that a line cut short by a crash is never read as
// one. The file layer ends each line with CR LF. The check and the fingerprints are XXH3
// (FingerprintHex); lines written before hold a fingerprint of an earlier kind, of the same 16
// digits, which is read still, so that a posting an earlier golf-import left pending is settled.

struct PostingLine {
  enum class Kind { Pending, Posted, NotPosted } What = Kind::Pending;
  std::string Day;   // YYYY-MM-DD, local time
  std::string Time;  // HH:MM:SS
  // The SHA-256 of what the sheet says (64 hexadecimal digits; ScoreSheet::Contents), and the
  // fingerprints (FingerprintHex) of GOLF.DAT's records before and after the posting (Before only
  // in a Pending line).
  std::string Sheet;
  std::string Before;
  std::string After;
  // Pending only: the sheet as it was named, and for each golfer posted "KEY (80, 72) (81, 71)",
  // the rounds in the order they were added.
  std::string FileName;
  std::vector<std::string> Golfers;
};

// The line without its end; tabs, line ends and backslashes inside a text are written \t, \r,
// \n and \\.
std::string PostingLineText(const PostingLine& line);

// Nothing for a line that is not one of these (cut short, or changed by hand). Without golfers,
// a Pending line's golfers are checked but not kept.
std::optional<PostingLine> ReadPostingLine(std::string_view text, bool golfers = true);

// What the log says of each posting, in its order.
struct LoggedPosting {
  PostingLine Entry;  // its Pending line
  enum class Outcome { Unsettled, Posted, NotPosted } Said = Outcome::Unsettled;
};
struct PostingHistory {
  std::vector<LoggedPosting> Postings;
  int UnreadLines = 0;  // lines that are none of the three, the last one left without its end too
};

// The whole file's text, the golfers of its postings not kept. A Posted or NotPosted line settles
// the last posting before it of the same sheet and new GOLF.DAT that is still unsettled.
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
