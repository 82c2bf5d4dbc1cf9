// golf-import --scores over any bytes as a results sheet: reading and posting never fail; a
// sheet posted changes of each golfer only the rounds, the count, the handicap and the date,
// by one round a row; the posting's log line reads back as it was written, and taking it back
// from that line gives the club as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "handicap/handicap_of_rounds.h"
#include "posting/post_scores.h"
#include "posting/sheet_digest.h"
#include "posting/take_back.h"
#include "records/posting_log.h"
#include "sheets/score_sheet.h"
#include "text/text_rules.h"

namespace {

// Rounds are 80, 81, 82 and so on over 72, so differentials run 8, 9, 10. The handicap is worked
// out from them, so the record agrees with itself before anything is posted.
GolferRecord Golfer(const char* key, int16_t count) {
  GolferRecord record;
  record.KeyName = FitField(key, KeyNameWidth);
  record.Date = FitField("01-02-26", DateWidth);
  record.LastName = FitField("Last", LastNameWidth);
  record.FirstName = FitField("First", FirstNameWidth);
  record.Mark = ' ';
  // A byte other than zero, so that a posting that cleared the reserved bytes would fail the
  // comparison below.
  record.Reserved[7] = 7;
  record.TotalScores = count;
  for (int k = 0; k < count && k < RoundCount; ++k)
    record.Rounds[size_t(k)] = {int16_t(80 + k), 72};
  record.Handicap = HandicapOfRounds(record.Rounds, count).Handicap;
  return record;
}

void Check(bool sound) {
  if (!sound) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<GolferRecord> club = {Golfer("A", 3), Golfer("AB", 20),
                                                 Golfer("LAST FIRST", 0)};
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScoreSheetRules rules;
  rules.Rating = int16_t(71);
  const ScoreSheet sheet = ReadScoreSheet(text, "fuzz.csv", rules);
  const ScorePosting posting = PostScores(club, sheet);
  // The keys the posting found each row under are those the digest of its rows is made of.
  Check(posting.Keys == PostedKeys(club, sheet));
  if (!sheet.Refusals.empty() || !posting.Refusals.empty()) return 0;

  Check(posting.Records.size() == club.size());
  int rounds = 0;
  for (size_t i = 0; i < club.size(); ++i) {
    const GolferRecord& before = club[i];
    const GolferRecord& after = posting.Records[i];
    Check(after.KeyName == before.KeyName && after.LastName == before.LastName &&
          after.FirstName == before.FirstName && after.Mark == before.Mark &&
          after.Reserved == before.Reserved);
    rounds += after.TotalScores - before.TotalScores;
    Check(after.Handicap == HandicapOfRounds(after.Rounds, after.TotalScores).Handicap);
  }
  Check(rounds == posting.Rounds && size_t(rounds) == sheet.Rows.size());

  PostingLine line;
  line.Day = "2026-12-25";
  line.Time = "12:00:00";
  line.Sheet = SheetDigest(sheet.Rows, PostedKeys(club, sheet));
  line.Before = line.After = "0123456789abcdef";
  line.FileName = text.substr(0, 40);
  line.Golfers = LoggedGolfers(posting);
  const std::optional<PostingLine> read = ReadPostingLine(PostingLineText(line));
  Check(read && read->FileName == line.FileName && read->Golfers == line.Golfers &&
        read->Sheet == line.Sheet && read->RoundCount == posting.Rounds);
  const TakeBackPlan back = TakeBack(posting.Records, read->Golfers, {});
  Check(back.Changed.empty() && back.Records == club);
  return 0;
}
