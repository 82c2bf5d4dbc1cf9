// The roster import and the restore as jobs, without files: the sheet's golfers merged with the
// records as the mode says.

#include <gtest/gtest.h>

#include "records/deleted_line.h"
#include "roster/deleted_reader.h"
#include "roster/import_golfers.h"
#include "sheets/csv_reader.h"
#include "support/record_builders.h"

namespace {

// A field as the records hold it, without its padding.
std::string Text(std::string field) {
  while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.pop_back();
  return field;
}

std::vector<GolferRecord> Club() {
  return {MakeGolfer("ABLE", "", "Able", "", {{85, 70}}, 0),
          MakeGolfer("BAKER", "", "Baker", "Bo", {{90, 72}}, 0)};
}

ImportSource Csv(const std::string& text) {
  ImportSource source;
  source.Name = "club.csv";
  ReadCsvGolfers(text, source);
  return source;
}

// What becomes of a golfer of the sheet already in the records, mode by mode; a new golfer is
// added after them.
TEST(RosterImport, AGolferAlreadyThereIsDealtWithAsTheModeSays) {
  const ImportSource source = Csv("KeyName,LastName\nBAKER,Barker\nCHARLIE,Charlie\n");
  // BAKER has a first name and a round the sheet does not give: replaced, the golfer is the
  // sheet's alone; updated, keeps what the sheet leaves out.
  struct Case {
    ExistingGolfer Mode;
    bool Refused;
    const char* BakerLast;
    const char* BakerFirst;
    int BakerScores;
  };
  for (const Case& c : {Case{ExistingGolfer::Refuse, true, "Baker", "Bo", 1},
                        Case{ExistingGolfer::Replace, false, "Barker", "", 0},
                        Case{ExistingGolfer::Update, false, "Barker", "Bo", 1},
                        Case{ExistingGolfer::Skip, false, "Baker", "Bo", 1}}) {
    const MergeResult merge = ImportRoster(Club(), source, c.Mode);
    EXPECT_EQ(!merge.Refusals.empty(), c.Refused);
    if (c.Refused) continue;
    ASSERT_EQ(merge.Records.size(), 3u);
    EXPECT_EQ(merge.Records[0], Club()[0]);
    EXPECT_EQ(Text(merge.Records[1].LastName), c.BakerLast) << int(c.Mode);
    EXPECT_EQ(Text(merge.Records[1].FirstName), c.BakerFirst) << int(c.Mode);
    EXPECT_EQ(merge.Records[1].TotalScores, c.BakerScores) << int(c.Mode);
    EXPECT_EQ(Text(merge.Records[2].KeyName), "CHARLIE");
  }
}

// With --update alone a name that needs writing finds the golfer stored by it written; the
// golfer keeps its names. A new golfer of such a name, or a key held by other names, is refused.
TEST(RosterImport, UpdateFindsAGolferByItsNamesWrittenAndWritesNone) {
  const std::vector<GolferRecord> club{
      MakeGolfer("KOWALSKI LUKASZ", "", "Kowalski", "Lukasz", {{85, 70}}, 0)};
  struct Case {
    const char* Sheet;
    GolferOutcome::Kind Result;
    const char* Refusal;  // how the refusal ends
  };
  for (const Case& c : {
           Case{"Surname,Forename\nKOWALSKI,Łukasz\n", GolferOutcome::Kind::Unchanged, ""},
           Case{"KeyName,Surname,Forename,Date\nkowalski lukasz,Kowalski,Łukasz,2026-05-01\n",
                GolferOutcome::Kind::Updated, ""},
           Case{"KeyName,Surname,Forename\nKOWALSKI LUKASZ,Kowalsky,Łukasz\n",
                GolferOutcome::Kind::Refused,
                "--transliterate writes it as \"L\" (record 1 has this key by other names)"},
           Case{"Surname,Forename\nNowak,Łukasz\n", GolferOutcome::Kind::Refused,
                "--transliterate writes it as \"L\""},
       }) {
    SCOPED_TRACE(c.Sheet);
    ImportSource source;
    source.Name = "club.csv";
    source.Rules.FindWritten = true;
    ReadCsvGolfers(c.Sheet, source);
    ASSERT_TRUE(source.Refusals.empty());
    const MergeResult merge = ImportRoster(club, source, ExistingGolfer::Update);
    ASSERT_EQ(merge.Outcomes.size(), 1u);
    EXPECT_EQ(merge.Outcomes[0].Result, c.Result);
    if (c.Result == GolferOutcome::Kind::Refused) {
      ASSERT_EQ(merge.Refusals.size(), 1u);
      EXPECT_TRUE(merge.Refusals[0].Message.ends_with(c.Refusal)) << merge.Refusals[0].Message;
      continue;
    }
    EXPECT_TRUE(merge.Refusals.empty());
    ASSERT_EQ(merge.Records.size(), 1u);
    EXPECT_EQ(merge.Records[0].LastName, club[0].LastName);
    EXPECT_EQ(merge.Records[0].FirstName, club[0].FirstName);
    EXPECT_EQ(merge.Records[0].Rounds, club[0].Rounds);
  }
}

// The restore: a golfer of DELETED.DTA comes back after the records there, once.
TEST(RosterImport, ARestoredGolferComesBackAfterTheRecords) {
  ImportSource source;
  source.Name = "DELETED.DTA";
  const GolferRecord gone = MakeGolfer("DOG", "01-02-26", "Dog", "", {{90, 71}}, 0);
  ReadDeletedGolfers(DeletedLineOf(gone, "DOG") + "\r\n", {}, source);
  ASSERT_TRUE(source.Refusals.empty());
  const MergeResult merge = ImportRoster(Club(), source, ExistingGolfer::Refuse);
  ASSERT_EQ(merge.Records.size(), 3u);
  EXPECT_EQ(Text(merge.Records[2].KeyName), "DOG");
  EXPECT_EQ(merge.Records[2].Rounds[0].Score, 90);
  // Restored again while it is there, it is refused.
  EXPECT_FALSE(ImportRoster(merge.Records, source, ExistingGolfer::Refuse).Refusals.empty());
}

}  // namespace
