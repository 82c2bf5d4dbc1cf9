// golf-import --unpost, --scores --instead-of and --postings in a folder: a posting taken back
// leaves GOLF.DAT byte for byte as before it, a corrected sheet goes in place of the first in one
// command, no sheet is posted twice by accident, and every refusal says the way on.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "export/run_export.h"
#include "import_run.h"
#include "records/posting_history.h"
#include "records/posting_log.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/fingerprint.h"
#include "text/sha256.h"

namespace {

std::vector<GolferRecord> Club() {
  return PostingClub();
}

const std::string Results =
    "Name,Score,CourseRating,Date\n"
    "Tom Anderson,80,71,03-13-27\n"
    "Anne Evans,102,71,03-13-27\n"
    "Linda Baker,95,72,03-13-27\n";

std::string Log() {
  const std::vector<uint8_t> bytes = FileBytes("POSTED.LOG");
  return std::string(bytes.begin(), bytes.end());
}

bool Says(const ImportRun& run, const std::string& text) {
  return run.Err.find(text) != std::string::npos || run.Out.find(text) != std::string::npos;
}

// The club with the results posted, as a folder holds it after `--scores results.csv`.
struct PostedClub {
  std::vector<uint8_t> Before = DataFileBytes(Club());
  std::vector<uint8_t> After;
};

PostedClub PostResults() {
  PostedClub club;
  WriteGolfers("GOLF.DAT", Club());
  WriteText("results.csv", Results);
  EXPECT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  club.After = FileBytes("GOLF.DAT");
  EXPECT_NE(club.After, club.Before);
  return club;
}

TEST(Unpost, APostingOfGolfersAtTwentyRoundsIsTakenBackByteForByte) {
  TempFolder folder;
  const PostedClub club = PostResults();
  // The dry run says per golfer what would come back, and writes nothing.
  const std::string log = Log();
  ImportRun dry = Import({"--unpost", "results.csv", "--dry-run"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  EXPECT_NE(dry.Out.find("EVANS ANNE: round (102, 71) of 03-13-27 taken off; scores to date 7 → "
                         "6; handicap "),
            std::string::npos)
      << dry.Out;
  EXPECT_NE(dry.Out.find("ANDERSON TOM: round (80, 71) of 03-13-27 taken off; scores to date 32 "
                         "→ 31; handicap "),
            std::string::npos)
      << dry.Out;
  EXPECT_TRUE(Says(dry, "golf-import: dry run: the posting \"results.csv\" of "));
  EXPECT_TRUE(Says(dry, " (3 golfers, 3 rounds) would be taken back; nothing was written\n"));
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);
  EXPECT_EQ(Log(), log);

  // Saved again by a spreadsheet, re-sorted, it is the sheet posted, and names its posting.
  WriteText("saved.csv",
            "Date;Name;Score;Course Rating\r\n03-13-27;\"Baker, Linda\";95;72\r\n"
            "03-13-27;Anne Evans;102;71\r\n03-13-27;Tom Anderson;80;71\r\n");
  ImportRun twice = Import({"--scores", "saved.csv"});
  EXPECT_EQ(twice.Status, 1);
  EXPECT_TRUE(Says(twice, "golf-import: saved.csv: posted before, on ")) << twice.Err;
  ImportRun run = Import({"--unpost", "saved.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(Says(run,
                   " (3 golfers, 3 rounds) is taken back and logged in POSTED.LOG; GOLF.DAT "
                   "holds 4\n"));
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
  EXPECT_EQ(ListPostings(Log()).front().Now, PostingSummary::State::TakenBack);

  // Once taken back it is not taken back again, and posts again without --again.
  ImportRun again = Import({"--unpost", "results.csv"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_TRUE(Says(again, "golf-import: results.csv: the posting \"results.csv\" of "));
  EXPECT_TRUE(Says(again, " was taken back on "));
  EXPECT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);
}

// golf's Correct (or Revise, or an import) changed one golfer after the posting: nothing is
// taken back, that golfer is named with what changed, and the way on is said.
TEST(Unpost, AGolferChangedByGolfSinceRefusesTheTakeBack) {
  TempFolder folder;
  PostResults();
  std::vector<GolferRecord> now = DataFileRecords(FileBytes("GOLF.DAT"));
  now[1].Rounds[4] = {70, 72};
  now[1].Handicap = 9;
  WriteGolfers("GOLF.DAT", now);
  const std::vector<uint8_t> changed = FileBytes("GOLF.DAT");
  const std::string log = Log();
  for (bool dryRun : {true, false}) {
    ImportRun run = dryRun ? Import({"--unpost", "results.csv", "--dry-run"})
                           : Import({"--unpost", "results.csv"});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_TRUE(Says(run,
                     "golf-import: results.csv: BAKER LINDA has changed since that posting "
                     "(its rounds and handicap)\n"))
        << run.Err;
    EXPECT_FALSE(Says(run, "ANDERSON TOM")) << run.Err;
    EXPECT_TRUE(Says(run,
                     "nothing is taken back while a golfer has changed since: --unpost the "
                     "later posting first, or mend the golfer by hand in golf"));
    EXPECT_TRUE(Says(run, "nothing was written (GOLF.DAT holds 4)"));
    EXPECT_EQ(FileBytes("GOLF.DAT"), changed);
    EXPECT_EQ(Log(), log);
  }

  // A later posting changed a golfer: it is named, and taken back first, the first one goes too.
  TempFolder other;
  const PostedClub club = PostResults();
  WriteText("week2.csv", "Name,Score,CourseRating,Date\nAnne Evans,99,71,03-20-27\n");
  ASSERT_EQ(Import({"--scores", "week2.csv"}).Status, 0);
  ImportRun refused = Import({"--unpost", "results.csv"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(Says(refused,
                   "EVANS ANNE has changed since that posting (its rounds, scores to "
                   "date, handicap and date); posted to again on "))
      << refused.Err;
  EXPECT_TRUE(Says(refused, "(as \"week2.csv\")"));
  EXPECT_EQ(Import({"--unpost", "week2.csv"}).Status, 0);
  EXPECT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
}

// One score was wrong, and the mended sheet writes one name the other way round: refused as a
// corrected copy, then posted in the first one's place in one command.
TEST(Unpost, ACorrectedSheetGoesInPlaceOfTheFirst) {
  TempFolder folder;
  const PostedClub club = PostResults();
  const std::string mended =
      "Name,Score,CourseRating,Date\n"
      "Tom Anderson,80,71,03-13-27\n"
      "\"Evans, Anne\",100,71,03-13-27\n"
      "Linda Baker,95,72,03-13-27\n";
  WriteText("mended.csv", mended);
  ImportRun refused = Import({"--scores", "mended.csv"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(Says(refused,
                   "golf-import: mended.csv: looks like a corrected copy of the sheet "
                   "posted as \"results.csv\" of "))
      << refused.Err;
  EXPECT_TRUE(Says(refused,
                   " (1 row differs): --instead-of results.csv posts it in that one's "
                   "place, --again as a competition of its own\n"));
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);

  ImportRun dry = Import({"--scores", "mended.csv", "--instead-of", "results.csv", "--dry-run"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  EXPECT_NE(dry.Out.find("EVANS ANNE: (102, 71) → (100, 71); handicap "), std::string::npos)
      << dry.Out;
  EXPECT_NE(dry.Out.find("ANDERSON TOM: (80, 71) → (80, 71); handicap "), std::string::npos);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);

  ImportRun run = Import({"--scores", "mended.csv", "--instead-of", "results.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(Says(run,
                   "golf-import: 3 golfers, 3 rounds from mended.csv in place of the posting "
                   "\"results.csv\" of "));
  // As if only the mended sheet had been posted, and one entry in the log for both halves.
  const std::vector<uint8_t> replaced = FileBytes("GOLF.DAT");
  {
    TempFolder alone;
    WriteGolfers("GOLF.DAT", Club());
    WriteText("mended.csv", mended);
    ASSERT_EQ(Import({"--scores", "mended.csv"}).Status, 0);
    EXPECT_EQ(FileBytes("GOLF.DAT"), replaced);
  }
  const std::vector<PostingSummary> list = ListPostings(Log());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].FileName, "mended.csv");
  EXPECT_EQ(list[0].Now, PostingSummary::State::Posted);
  EXPECT_EQ(list[1].Now, PostingSummary::State::Replaced);
  ImportRun listed = Import({"--postings"});
  EXPECT_EQ(listed.Status, 0);
  EXPECT_NE(listed.Out.find("  mended.csv  3 golfers, 3 rounds  posted\n"), std::string::npos)
      << listed.Out;
  EXPECT_NE(listed.Out.find("  results.csv  3 golfers, 3 rounds  replaced\n"), std::string::npos);
  EXPECT_LT(listed.Out.find("mended.csv"), listed.Out.find("results.csv"));

  // The first sheet is no longer in; its replacement is taken back as any posting is.
  ImportRun old = Import({"--unpost", "results.csv"});
  EXPECT_EQ(old.Status, 1);
  EXPECT_TRUE(Says(old, " by \"mended.csv\"; --unpost that sheet takes the replacement back"));
  EXPECT_EQ(Import({"--unpost", "mended.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
}

// The secretary mends the posted sheet itself and follows the refusal's way on: --instead-of
// names the file the posting was made from, whose rows are now the mended ones.
TEST(Unpost, ASheetMendedInPlaceGoesInPlaceOfItsOwnPosting) {
  TempFolder folder;
  const PostedClub club = PostResults();
  const std::string mended =
      "Name,Score,CourseRating,Date\n"
      "Tom Anderson,80,71,03-13-27\n"
      "Anne Evans,100,71,03-13-27\n"
      "Linda Baker,95,72,03-13-27\n";
  WriteText("results.csv", mended);
  ImportRun refused = Import({"--scores", "results.csv"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_TRUE(Says(refused, " (1 row differs): --instead-of results.csv posts it")) << refused.Err;
  ImportRun run = Import({"--scores", "results.csv", "--instead-of", "results.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("EVANS ANNE: (102, 71) → (100, 71); handicap "), std::string::npos)
      << run.Out;
  EXPECT_EQ(ListPostings(Log())[1].Now, PostingSummary::State::Replaced);
  const std::vector<uint8_t> replaced = FileBytes("GOLF.DAT");
  {
    TempFolder alone;
    WriteGolfers("GOLF.DAT", Club());
    WriteText("results.csv", mended);
    ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
    EXPECT_EQ(FileBytes("GOLF.DAT"), replaced);
  }

  // Another sheet of that name which is no copy of it names no posting.
  WriteText("results.csv", "Name,Score,CourseRating,Date\nTom Anderson,90,70,04-01-27\n");
  ImportRun other = Import({"--scores", "results.csv", "--instead-of", "results.csv"});
  EXPECT_EQ(other.Status, 1);
  EXPECT_TRUE(Says(other, "no posting of these rows is in POSTED.LOG")) << other.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), replaced);
  EXPECT_NE(replaced, club.Before);
}

// A power cut keeps the log's new size without its data (zero bytes), or tears its last line:
// the next run cuts that tail off under the lock, so that no later run finds it unread again. A
// whole line that lost only its end (an editor's save) is ended and kept.
TEST(Unpost, AnUnfinishedLastLineOfTheLogIsCutOffByTheNextRun) {
  enum class Tail { Zeros, Torn, EndDropped };
  for (Tail tail : {Tail::Zeros, Tail::Torn, Tail::EndDropped}) {
    SCOPED_TRACE(int(tail));
    TempFolder folder;
    PostResults();
    const std::string whole = Log();
    ASSERT_EQ(whole.substr(whole.size() - 2), "\r\n");
    WriteText("POSTED.LOG", tail == Tail::Zeros  ? whole + std::string(2024, '\0')
                            : tail == Tail::Torn ? whole + "posted\t2027-0"
                                                 : whole.substr(0, whole.size() - 2));
    WriteText("week2.csv", "Name,Score,CourseRating,Date\nTom Anderson,85,70,03-20-27\n");
    ImportRun run = Import({"--scores", "week2.csv"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string log = Log();
    EXPECT_EQ(log.substr(0, whole.size()), whole);
    EXPECT_EQ(log.find('\0'), std::string::npos);
    EXPECT_EQ(ReadPostingLog(log).UnreadLines, 0);
    const std::vector<PostingSummary> list = ListPostings(log);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Now, PostingSummary::State::Posted);
    WriteText("week3.csv", "Name,Score,CourseRating,Date\nTom Anderson,86,70,03-27-27\n");
    ImportRun next = Import({"--scores", "week3.csv"});
    EXPECT_EQ(next.Status, 0) << next.Err;
    EXPECT_EQ(next.Err.find("left unread"), std::string::npos) << next.Err;
  }
}

// The digest covers the rows as posted, with what --rating and --date gave them.
TEST(Unpost, NextWeeksSheetIsNewAndAnotherRatingIsACorrectedCopy) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  WriteText("week.csv", "Name,Score\nTom Anderson,80\nAnne Evans,102\n");
  ASSERT_EQ(Import({"--scores", "week.csv", "--rating", "71", "--date", "03-13-27"}).Status, 0);
  ImportRun same = Import({"--scores", "week.csv", "--rating", "71", "--date", "2027-03-13"});
  EXPECT_EQ(same.Status, 1);
  EXPECT_TRUE(Says(same, ": posted before, on "));

  EXPECT_EQ(Import({"--scores", "week.csv", "--rating", "71", "--date", "03-20-27"}).Status, 0);

  ImportRun tees = Import({"--scores", "week.csv", "--rating", "70", "--date", "03-20-27"});
  EXPECT_EQ(tees.Status, 1);
  EXPECT_TRUE(Says(tees, "looks like a corrected copy of the sheet posted as \"week.csv\" of "));
  EXPECT_TRUE(Says(tees, " (2 rows differ): --instead-of week.csv"));
  const std::vector<uint8_t> before = FileBytes("GOLF.DAT");
  // The sheet named by --instead-of is found without its --rating: by its golfers and scores.
  ImportRun mended = Import(
      {"--scores", "week.csv", "--rating", "70", "--date", "03-20-27", "--instead-of", "week.csv"});
  EXPECT_EQ(mended.Status, 0) << mended.Err;
  std::vector<GolferRecord> records = DataFileRecords(FileBytes("GOLF.DAT"));
  EXPECT_EQ(records[0].Rounds[0], (Round{80, 70}));
  EXPECT_EQ(records[0].Rounds[1], (Round{80, 71}));
  EXPECT_EQ(records[0].TotalScores, 33);
  EXPECT_NE(FileBytes("GOLF.DAT"), before);
}

// A dry run looks and writes nothing: not even the settling of a posting cut short, which only
// the real run appends, under the lock.
TEST(Unpost, ADryRunLeavesAPostingCutShortForTheRealRun) {
  TempFolder folder;
  PostResults();
  std::string log = Log();
  const size_t word = log.find("\r\nposted\t");
  ASSERT_NE(word, std::string::npos);
  log = log.substr(0, word + 2);
  WriteText("POSTED.LOG", log);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--scores", "results.csv", "--dry-run"},
        std::vector<std::string>{"--unpost", "results.csv", "--dry-run"},
        std::vector<std::string>{"--postings"}}) {
    Import(args);
    EXPECT_EQ(Log(), log) << args[0];
  }
  ASSERT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  const std::string settled = Log();
  EXPECT_NE(settled.find("\r\nposted\t", word), std::string::npos);
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));
}

// A log of the form before it kept records: its postings are read and listed, never posted twice,
// and never taken back, saying so plainly.
TEST(Unpost, APostingOfTheOldLogFormCannotBeTakenBack) {
  TempFolder folder;
  WriteGolfers("GOLF.DAT", Club());
  const std::string sheet = "KeyName,Score,CourseRating\nevans anne,102,71\n";
  WriteText("results.csv", sheet);
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  // The same posting as golf-import logged it before: the digest of the sheet as read, the
  // golfers as texts.
  const std::vector<GolferRecord> after = DataFileRecords(FileBytes("GOLF.DAT"));
  auto digest = [](const std::vector<GolferRecord>& records) {
    std::string bytes;
    for (const GolferRecord& r : records) {
      const RecordBytes one = EncodeRecord(r);
      bytes.append(one.begin(), one.end());
    }
    return FingerprintHex(bytes);
  };
  const std::string head = "\t2027-03-13\t18:00:00\tsheet=" + Sha256Hex("EVANS ANNE\t102\t71\t\n");
  const std::string pending = "posting" + head + "\tbefore=" + digest(Club()) +
                              "\tafter=" + digest(after) +
                              "\tfile=results.csv\tEVANS ANNE (102, 71)";
  const std::string posted = "posted" + head + "\tafter=" + digest(after);
  WriteText("POSTED.LOG", pending + "\tcheck=" + FingerprintHex(pending) + "\r\n" + posted +
                              "\tcheck=" + FingerprintHex(posted) + "\r\n");

  ImportRun listed = Import({"--postings"});
  EXPECT_NE(listed.Out.find("2027-03-13 18:00:00  results.csv  1 golfer, 1 round  posted\n"),
            std::string::npos)
      << listed.Out;
  ImportRun again = Import({"--scores", "results.csv"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_TRUE(Says(again, "results.csv: posted before, on 2027-03-13 at 18:00:00"));
  ImportRun unpost = Import({"--unpost", "results.csv"});
  EXPECT_EQ(unpost.Status, 1);
  EXPECT_TRUE(Says(unpost,
                   "golf-import: results.csv: the posting \"results.csv\" of 2027-03-13 "
                   "at 18:00:00 was logged by an older golf-import, whose line keeps no "
                   "records of the golfers before it, so it cannot be taken back: mend "
                   "those golfers' scores by hand in golf\n"))
      << unpost.Err;
  EXPECT_EQ(DataFileRecords(FileBytes("GOLF.DAT")), after);
}

// Posted twice on purpose (--again), taken back twice: the newest first, then the other.
TEST(Unpost, ASheetPostedTwiceIsTakenBackOnePostingAtATime) {
  TempFolder folder;
  const PostedClub club = PostResults();
  ASSERT_EQ(Import({"--scores", "results.csv", "--again"}).Status, 0);
  ASSERT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);
  ASSERT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
  ImportRun third = Import({"--unpost", "results.csv"});
  EXPECT_EQ(third.Status, 1);
  EXPECT_TRUE(Says(third, " was taken back on ")) << third.Err;
}

// The listing reads the log only: nothing settled, nothing locked, a posting cut short said so.
TEST(Unpost, ThePostingsAreListedAsTheLogHasThem) {
  TempFolder folder;
  ImportRun none = Import({"--postings"});
  EXPECT_EQ(none.Status, 0);
  EXPECT_EQ(none.Err, "golf-import: no postings: there is no POSTED.LOG here\n");
  PostResults();
  std::string log = Log();
  log = log.substr(0, log.find("\r\nposted\t") + 2);
  WriteText("POSTED.LOG", log);
  ImportRun listed = Import({"--postings"});
  EXPECT_EQ(listed.Status, 0);
  EXPECT_NE(listed.Out.find("  results.csv  3 golfers, 3 rounds  cut short, not settled\n"),
            std::string::npos)
      << listed.Out;
  EXPECT_EQ(Log(), log);
  EXPECT_EQ(Import({"--postings", "--dry-run"}).Status, 2);
}

// A golfer found by a key other than the row's own (the names in full, as golf's screens may have
// stored them): the log keeps the key found with the rounds, and the digest is of that key, so the
// sheet written either way is the one posted.
TEST(Unpost, AGolferFoundByTheNamesInFullIsTakenBackByThatKey) {
  TempFolder folder;
  const std::vector<GolferRecord> club = {
      MakeGolfer("FEATHERSTONEHAUGH CHRISTOPHER", "", "Featherstonehau", "Christophe", {}, 0)};
  WriteGolfers("GOLF.DAT", club);
  WriteText("results.csv", "Player,Score,CR,Date\nChristopher Featherstonehaugh,91,71,03-13-27\n");
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  EXPECT_NE(Log().find("golfer=FEATHERSTONEHAUGH CHRISTOPHER (91, 71) of 03-13-27\t"),
            std::string::npos);
  WriteText("columns.csv",
            "Surname,Forename,Score,CR,Date\nFeatherstonehaugh,Christopher,91,71,"
            "03-13-27\n");
  ImportRun again = Import({"--scores", "columns.csv"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_TRUE(Says(again, "columns.csv: posted before, on ")) << again.Err;
  ImportRun back = Import({"--unpost", "columns.csv"});
  EXPECT_EQ(back.Status, 0) << back.Err;
  EXPECT_NE(back.Out.find("FEATHERSTONEHAUGH CHRISTOPHER: round (91, 71) of 03-13-27 taken off; "
                          "scores to date 1 → 0; handicap "),
            std::string::npos)
      << back.Out;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(club));
}

// What the log keeps reaches the committee's board: the handicap's change at the posting, and,
// once it is taken back, the posting among those taken back and the change gone.
TEST(Unpost, TheBoardShowsThePostingAndItsTakingBack) {
  TempFolder folder;
  PostResults();
  auto board = [] {
    const char* argv[] = {"golf-export", "--html", "--committee", nullptr};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunExport(3, argv, out, err), 0) << err.str();
    return out.str();
  };
  const std::string posted = board();
  EXPECT_NE(posted.find(" at the posting of "), std::string::npos);
  EXPECT_EQ(posted.find("Postings taken back"), std::string::npos);
  ASSERT_EQ(Import({"--unpost", "results.csv"}).Status, 0);
  const std::string takenBack = board();
  EXPECT_EQ(takenBack.find(" at the posting of "), std::string::npos);
  EXPECT_NE(takenBack.find(", results.csv, 3 golfers, 3 rounds, taken back</li>"),
            std::string::npos);
}

TEST(Unpost, ASheetNeverPostedSaysWhereToLook) {
  TempFolder folder;
  PostResults();
  WriteText("other.csv", "Name,Score,CourseRating\nZoe Zed,90,72\n");
  ImportRun run = Import({"--unpost", "other.csv"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(Says(run,
                   "golf-import: other.csv: no posting of these rows is in POSTED.LOG: "
                   "golf-import --postings lists what was posted\n"))
      << run.Err;
}

}  // namespace

namespace {

std::string KeptRecords() {
  const std::vector<uint8_t> bytes = FileBytes("POSTED.REC");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// POSTED.REC keeps the golfers' records of each posting, after the bytes a crash left of a block
// never named: each posting is taken back from its own, the newest first.
TEST(Unpost, EachPostingIsTakenBackFromTheRecordsKeptBesideTheLog) {
  TempFolder folder;
  const PostedClub club = PostResults();
  EXPECT_EQ(KeptRecords().size(), 3 * KeptPairLength);
  EXPECT_EQ(Log().find("was="), std::string::npos);
  WriteText("POSTED.REC", KeptRecords() + std::string(100, '\0'));
  WriteText("week2.csv", "Name,Score,CourseRating,Date\nAnne Evans,99,71,03-20-27\n");
  ASSERT_EQ(Import({"--scores", "week2.csv"}).Status, 0);
  EXPECT_EQ(KeptRecords().size(), 5 * KeptPairLength);
  ImportRun second = Import({"--unpost", "week2.csv"});
  EXPECT_EQ(second.Status, 0) << second.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.After);
  ImportRun first = Import({"--unpost", "results.csv"});
  EXPECT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
}

// Records that are not there as the line names them put nothing back: the take-back is refused,
// saying why, and GOLF.DAT stays as the posting left it.
TEST(Unpost, RecordsNotKeptAsWrittenRefuseTheTakeBack) {
  struct Case {
    const char* What;
    std::function<void()> Do;
    const char* Says;
  };
  const Case cases[] = {
      {"POSTED.REC removed", [] { std::filesystem::remove("POSTED.REC"); },
       "there is no POSTED.REC with the records of its golfers"},
      {"a byte changed",
       [] {
         std::string kept = KeptRecords();
         kept[300] ^= 1;
         WriteText("POSTED.REC", kept);
       },
       "POSTED.REC holds other bytes where the records of its golfers were written"},
      {"cut short", [] { WriteText("POSTED.REC", KeptRecords().substr(0, 500)); },
       "POSTED.REC ends before the records of its golfers"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const PostedClub club = PostResults();
    c.Do();
    ImportRun unpost = Import({"--unpost", "results.csv"});
    EXPECT_EQ(unpost.Status, 1) << c.What;
    EXPECT_TRUE(Says(unpost, "golf-import: results.csv: the posting \"results.csv\" of "))
        << c.What << unpost.Err;
    EXPECT_TRUE(Says(unpost, std::string("cannot be taken back: ") + c.Says))
        << c.What << unpost.Err;
    EXPECT_EQ(FileBytes("GOLF.DAT"), club.After) << c.What;
  }
}

// A log an earlier golf-import wrote, whose posting lines hold the golfers' records themselves,
// is taken back from them as before.
TEST(Unpost, APostingWhoseLineHoldsItsRecordsIsTakenBackFromThem) {
  TempFolder folder;
  const PostedClub club = PostResults();
  const std::string log = Log();
  const PostingHistory history = ReadPostingLog(log);
  ASSERT_EQ(history.Postings.size(), 1u);
  PostingLine pending = ReadLoggedLine(log, history.Postings[0]);
  ASSERT_EQ(JoinKeptRecords(pending, KeptRecords()), std::nullopt);
  PostingLine posted = pending;
  posted.What = PostingLine::Kind::Posted;
  posted.Golfers.clear();
  WriteText("POSTED.LOG", PostingLineText(pending) + "\r\n" + PostingLineText(posted) + "\r\n");
  std::filesystem::remove("POSTED.REC");
  EXPECT_NE(Log().find("\tform=records\t"), std::string::npos);
  ImportRun unpost = Import({"--unpost", "results.csv"});
  EXPECT_EQ(unpost.Status, 0) << unpost.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), club.Before);
}
