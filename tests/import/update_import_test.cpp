// Golfers already in GOLF.DAT: --update changes only what the sheet gives, --replace puts the
// sheet's golfer in the record's place, --skip-existing leaves the record; dry and real runs say
// per golfer what changes.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "export/run_export.h"
#include "import_run.h"

namespace {

// The two records the tests start from. Calling it again gives a fresh copy, so a test can write
// one to GOLF.DAT and alter another to state what the file must hold afterwards.
std::vector<GolferRecord> Club() {
  std::vector<Round> twelve;
  // Score less rating runs 12, 12, 12, 15, 15 over the first five rounds; the lower 10, 11 and 11
  // come at k = 5, 10 and 11. So the handicap of 11 for all twelve differs from that for five,
  // which a case below relies on.
  for (int k = 0; k < 12; ++k) twelve.push_back({int16_t(82 + k % 5), int16_t(70 + k % 3)});
  GolferRecord anderson = Typed("ANDERSON TOM", "10-04-26", "Anderson", "Tom", twelve, 11);
  anderson.TotalScores = 14;  // more than the rounds kept, as golf counts on
  // The bytes run 1, 8, 15 and so on, the cast keeping the low eight bits, so a record rebuilt
  // with its reserved bytes blanked or shifted would not compare equal.
  for (size_t i = 0; i < anderson.Reserved.size(); ++i) anderson.Reserved[i] = uint8_t(i * 7 + 1);
  // The '*' is the mark for deletion: --update must leave it on the record and --replace must take
  // it off.
  GolferRecord baker = Typed("BAKER LINDA", "03-18-26", "Baker", "Linda", {{90, 72}}, 17, '*');
  return {anderson, baker};
}

const std::string Roster =
    "KeyName,Last name,First name,Email,Date\n"
    "anderson tom,Anderson,Thomas,tom@example.org,\n"
    "baker linda,Baker,Linda,,2026-03-19\n"
    "cole ray,Cole,Ray,,\n";

TEST(UpdateImport, UpdateKeepsRoundsCountHandicapDateMarkAndReservedBytes) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("roster.csv", Roster);

  ImportRun dry = Import({"--dry-run", "--update", "roster.csv"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  // The dry run follows each change with the state the record would end in, and lists the golfer
  // to be added as well; the real run below prints only the two updates.
  EXPECT_EQ(dry.Out,
            "roster.csv:2: ANDERSON TOM: would update record 1: first name \"Tom\" → \"Thomas\"; "
            "then 12 rounds, 14 scores to date, handicap 11, date 10-04-26\n"
            "roster.csv:3: BAKER LINDA: would update record 2: date \"03-18-26\" → \"03-19-26\"; "
            "then 1 round, 1 score to date, handicap 17, date 03-19-26, marked for deletion\n"
            "roster.csv:4: COLE RAY: would be added as record 3: 0 rounds, 0 scores to date, "
            "handicap 0, no date\n");
  EXPECT_EQ(dry.Err,
            "golf-import: roster.csv:1: note: columns not read: Email\n"
            "golf-import: dry run: 1 golfer would be added, 2 updated; GOLF.DAT would hold 3; "
            "nothing was written\n");
  // The bytes are compared, not just the message, to show that the dry run left the file alone.
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(Club()));

  ImportRun done = Import({"--update", "roster.csv"});
  EXPECT_EQ(done.Status, 0) << done.Err;
  EXPECT_EQ(done.Out,
            "roster.csv:2: ANDERSON TOM: record 1 updated: first name \"Tom\" → \"Thomas\"\n"
            "roster.csv:3: BAKER LINDA: record 2 updated: date \"03-18-26\" → \"03-19-26\"\n");
  EXPECT_NE(done.Err.find("golf-import: 1 golfer added, 2 updated; GOLF.DAT now holds 3\n"),
            std::string::npos)
      << done.Err;
  // Only what the sheet changes is set on a fresh club. The count of 14, the handicap of 11, the
  // reserved bytes and Baker's mark are therefore checked too, by the comparison of the whole
  // file.
  std::vector<GolferRecord> after = Club();
  after[0].FirstName = FitField("Thomas", 10);
  after[1].Date = "03-19-26";
  // A new golfer goes after the records already there, with the key in capitals, no rounds and no
  // date.
  after.push_back(Typed("COLE RAY", "", "Cole", "Ray", {}, 0));
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(after));

  // The same sheet again changes nothing and writes nothing.
  ImportRun again = Import({"--update", "roster.csv"});
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Out, "");
  // Cole, added by the run before, is now found in the file and makes the third unchanged golfer.
  EXPECT_NE(again.Err.find("golf-import: 0 golfers added, 0 updated, 3 unchanged; GOLF.DAT "
                           "unchanged, holds 3\n"),
            std::string::npos)
      << again.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(after));
}

// Rounds in the sheet are not merged with those stored: one round given takes the place of all
// twelve, and the count and handicap follow from it, here 80 against 72 for a handicap of 8.
TEST(UpdateImport, RoundsTheSheetGivesReplaceTheRoundsAndTheHandicapIsWorkedOutAgain) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("scores.csv", "KeyName,Score 1,Course rating 1\nanderson tom,80,72\n");
  ImportRun done = Import({"--update", "scores.csv"});
  EXPECT_EQ(done.Status, 0) << done.Err;
  EXPECT_EQ(done.Out,
            "scores.csv:2: ANDERSON TOM: record 1 updated: scores to date 14 → 1, handicap 11 → "
            "8, 12 rounds replaced by the input's 1\n");
  std::vector<GolferRecord> after = Club();
  // All the rounds are cleared before the first is set, or the other eleven old ones would stay in
  // the expected record. The date stays 10-04-26, since the sheet has no date column.
  after[0].Rounds = {};
  after[0].Rounds[0] = {80, 72};
  after[0].TotalScores = 1;
  after[0].Handicap = 8;
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(after));
}

// Each cell given changes its field, and only it; an empty cell is no value.
TEST(UpdateImport, EachCellGivenChangesItsFieldAndAnEmptyOneNothing) {
  struct Case {
    const char* What;
    std::string Sheet;
    std::function<void(GolferRecord&)> Change;  // to Anderson
    std::string Said;                           // on standard error
  };
  const Case cases[] = {
      {"an empty first name keeps the stored one",
       "KeyName,LastName,FirstName\nanderson tom,Andersen,\n",
       [](GolferRecord& r) { r.LastName = FitField("Andersen", 16); }, ""},
      {"the count alone works the handicap out again: 5 rounds counted give 12",
       "KeyName,TotalScores\nanderson tom,5\n",
       [](GolferRecord& r) {
         // The rounds themselves stay; only the count drops from 14 to 5. The lower differences of
         // 10 and 11 come later than the first five rounds, in line with the handicap rising from
         // 11 to 12.
         r.TotalScores = 5;
         r.Handicap = 12;
       },
       ""},
      {"the ISO date alone", "KeyName,DateISO\nanderson tom,2026-05-01\n",
       [](GolferRecord& r) { r.Date = "05-01-26"; }, ""},
      {"a Handicap beside rounds kept is said to be kept", "KeyName,Handicap\nanderson tom,9\n",
       [](GolferRecord&) {},
       "roster.csv:2: note: ANDERSON TOM: Handicap: 9 in the file: golf works the handicap out "
       "from the rounds GOLF.DAT holds, which give 11; 11 is kept\n"},
      {"a Handicap beside rounds given is said to be stored",
       "KeyName,Handicap,Score 1,Course rating 1\nanderson tom,9,80,72\n",
       [](GolferRecord& r) {
         r.Rounds = {};
         r.Rounds[0] = {80, 72};
         r.TotalScores = 1;
         // The sheet's 9 gives way to the 8 worked out from its own round, 80 against 72.
         r.Handicap = 8;
       },
       "roster.csv:2: note: ANDERSON TOM: Handicap: 9 in the file: golf works the handicap out "
       "from the rounds, which give 8; 8 is stored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case gets its own folder and a fresh GOLF.DAT, so no case sees the changes of the one
    // before.
    TempFolder folder;
    WriteBytes("GOLF.DAT", DataFileBytes(Club()));
    WriteText("roster.csv", c.Sheet);
    ImportRun run = Import({"--update", "roster.csv"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find(c.Said), std::string::npos) << run.Err;
    std::vector<GolferRecord> after = Club();
    // The change is made to the first record alone, so the comparison also fails if Baker's record
    // is touched.
    c.Change(after[0]);
    EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(after)) << run.Out << run.Err;
  }
}

// A sheet exported before a posting is behind GOLF.DAT: --update would put the export's rounds
// over the ones posted since, so that golfer is refused; --replace puts the sheet's back.
TEST(UpdateImport, ASheetOlderThanThePostedRoundsIsRefusedForThoseGolfers) {
  TempFolder folder;
  std::vector<GolferRecord> club = Club();
  std::vector<Round> twenty;
  // This golfer already has twenty rounds, so a posting pushes old ones out and the number held
  // stays at twenty. Being behind cannot be told from that number alone, as it could for Anderson,
  // who goes from 12 to 13.
  for (int k = 0; k < 20; ++k) twenty.push_back({int16_t(80 + k), int16_t(70 + k % 3)});
  club.push_back(Typed("TWENTY", "", "Twenty", "", twenty, 13));
  WriteBytes("GOLF.DAT", DataFileBytes(club));
  std::string program = "golf-export";
  std::string option = "--csv";
  std::string file = "GOLF.DAT";
  // RunExport takes arguments as main does, as writable char pointers with a null at the end, so
  // they point into local strings that outlive the call. The 3 leaves the null out.
  char* argv[] = {program.data(), option.data(), file.data(), nullptr};
  std::ostringstream sheet;
  std::ostringstream exportErr;
  // The export has to come before the posting below; that order is what makes the sheet out of
  // date.
  ASSERT_EQ(RunExport(3, argv, sheet, exportErr), 0) << exportErr.str();
  WriteText("export.csv", sheet.str());
  WriteText("results.csv",
            "KeyName,Score,CourseRating\nanderson tom,80,72\ntwenty,90,72\ntwenty,91,72\n");
  ASSERT_EQ(Import({"--scores", "results.csv"}).Status, 0);
  // Taken after the posting, since the refused update must leave the posted rounds in place, not
  // the club as first written.
  const std::vector<uint8_t> posted = FileBytes("GOLF.DAT");

  ImportRun update = Import({"--update", "export.csv"});
  EXPECT_EQ(update.Status, 1) << update.Err;
  EXPECT_NE(update.Err.find("golf-import: export.csv:2: ANDERSON TOM: the sheet is older than "
                            "GOLF.DAT: 1 round was posted since, above the sheet's 12; --update "
                            "would drop it, --replace puts the sheet's back\n"),
            std::string::npos)
      << update.Err;
  EXPECT_NE(update.Err.find("golf-import: export.csv:4: TWENTY: the sheet is older than GOLF.DAT: "
                            "2 rounds were posted since, above the sheet's 20;"),
            std::string::npos)
      << update.Err;
  // Baker had no round posted since the export, so the refusal does not name that golfer, though
  // the file as a whole stays as it was.
  EXPECT_EQ(update.Err.find("BAKER LINDA"), std::string::npos) << update.Err;
  EXPECT_EQ(FileBytes("GOLF.DAT"), posted);

  ImportRun replace = Import({"--replace", "export.csv"});
  EXPECT_EQ(replace.Status, 0) << replace.Err;
  const std::vector<GolferRecord> back = DataFileRecords(FileBytes("GOLF.DAT"));
  // The loop below indexes both lists by the club's size, so a differing count has to stop the
  // test here.
  ASSERT_EQ(back.size(), club.size());
  for (size_t i = 0; i < club.size(); ++i) {
    EXPECT_EQ(back[i].Rounds, club[i].Rounds) << i;
    EXPECT_EQ(back[i].TotalScores, club[i].TotalScores) << i;
  }
}

TEST(UpdateImport, ReplaceSaysTheRoundsItDropsAndSkipExistingLeavesTheRecords) {
  TempFolder folder;
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  WriteText("roster.csv", Roster);

  ImportRun dry = Import({"--dry-run", "--replace", "roster.csv"});
  EXPECT_EQ(dry.Status, 0) << dry.Err;
  // Only the first line is compared. With no line end in the output, find gives npos, adding 1
  // wraps to 0, and the empty text fails the comparison.
  EXPECT_EQ(dry.Out.substr(0, dry.Out.find('\n') + 1),
            "roster.csv:2: ANDERSON TOM: would replace record 1: date \"10-04-26\" → \"\", first "
            "name \"Tom\" → \"Thomas\", scores to date 14 → 0, handicap 11 → 0, 12 rounds "
            "dropped; then 0 rounds, 0 scores to date, handicap 0, no date\n");

  ImportRun done = Import({"--replace", "roster.csv"});
  EXPECT_EQ(done.Status, 0) << done.Err;
  EXPECT_EQ(done.Out,
            "roster.csv:2: ANDERSON TOM: record 1 replaced: date \"10-04-26\" → \"\", first name "
            "\"Tom\" → \"Thomas\", scores to date 14 → 0, handicap 11 → 0, 12 rounds dropped\n"
            "roster.csv:3: BAKER LINDA: record 2 replaced: date \"03-18-26\" → \"03-19-26\", mark "
            "for deletion taken away, scores to date 1 → 0, handicap 17 → 0, 1 round dropped\n");
  // Built from the sheet's cells instead of from Club(), because --replace keeps none of the old
  // rounds, count, handicap or date.
  GolferRecord anderson = Typed("ANDERSON TOM", "", "Anderson", "Thomas", {}, 0);
  anderson.Reserved = Club()[0].Reserved;  // kept from the record replaced
  EXPECT_EQ(FileBytes("GOLF.DAT"),
            DataFileBytes({anderson, Typed("BAKER LINDA", "03-19-26", "Baker", "Linda", {}, 0),
                           Typed("COLE RAY", "", "Cole", "Ray", {}, 0)}));

  // The same sheet again replaces nothing, and says so.
  const std::vector<uint8_t> replaced = FileBytes("GOLF.DAT");
  ImportRun again = Import({"--replace", "roster.csv"});
  EXPECT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Out, "");
  EXPECT_EQ(again.Err,
            "golf-import: roster.csv:1: note: columns not read: Email\n"
            "golf-import: 0 golfers added, 0 replaced, 3 unchanged; GOLF.DAT unchanged, holds 3\n");
  EXPECT_EQ(FileBytes("GOLF.DAT"), replaced);

  // The replace run changed both records and added Cole, so the club is put back for
  // --skip-existing to start from.
  WriteBytes("GOLF.DAT", DataFileBytes(Club()));
  ImportRun skipDry = Import({"--dry-run", "--skip-existing", "roster.csv"});
  EXPECT_EQ(skipDry.Status, 0) << skipDry.Err;
  EXPECT_EQ(skipDry.Out.substr(0, skipDry.Out.find('\n') + 1),
            "roster.csv:2: ANDERSON TOM: in GOLF.DAT already (record 1), left as it is "
            "(--skip-existing)\n");
  ImportRun skip = Import({"--skip-existing", "roster.csv"});
  EXPECT_EQ(skip.Status, 0) << skip.Err;
  EXPECT_NE(skip.Err.find("golf-import: 1 golfer added, 2 left as they were (in GOLF.DAT "
                          "already); GOLF.DAT now holds 3\n"),
            std::string::npos)
      << skip.Err;
  // Neither the new first name nor Baker's new date is taken from the sheet, but Cole, who has no
  // record yet, is still added.
  std::vector<GolferRecord> after = Club();
  after.push_back(Typed("COLE RAY", "", "Cole", "Ray", {}, 0));
  EXPECT_EQ(FileBytes("GOLF.DAT"), DataFileBytes(after));
}

}  // namespace
