/*
 * Turns golfer records into lines of DELETED.DTA and reads them back, to pin down the form of a
 * line and what the reader refuses. Golfer builds a record, DeletedLineOf writes it with its key,
 * and ReadDeletedLine gives back the texts and a Shape that says whether the line could be read.
 * LineHandicap and LineRound are asked for numbers just on lines found Whole.
 */
#include "records/deleted_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builders.h"

namespace {

// Rounds beyond those given keep their defaults. The list must not be longer than the record's 20
// rounds, as nothing here checks it.
GolferRecord Golfer(const std::string& date, const std::string& last, const std::string& first,
                    uint8_t mark, int16_t handicap, std::vector<Round> rounds) {
  GolferRecord record;
  record.Date = FitField(date, 8);
  record.LastName = FitField(last, 15);
  record.FirstName = FitField(first, 10);
  record.Mark = mark;
  record.Handicap = handicap;
  record.TotalScores = 99;  // never written
  for (size_t k = 0; k < rounds.size(); ++k) record.Rounds[k] = rounds[k];
  return record;
}

// Quotes and commas inside a text are written as they are, not doubled or escaped. Three rounds
// are given, so Unplayed(17) fills the line up to 20.
TEST(DeletedLine, IsWrittenAsThePurgeWritesIt) {
  const GolferRecord record =
      Golfer("12-23-26", "O\"Brien, Jr", " Al", '*', -5, {{90, 72}, {-1, 32767}, {-32768, 0}});
  EXPECT_EQ(DeletedLineOf(record, "OBRIEN AL                          "),
            "\"OBRIEN AL\",\"12-23-26\",\"O\"Brien, Jr\",\" Al\",\"*\",-5,90,72,-1,32767,-32768,0" +
                Unplayed(17));
  // Only blanks are trimmed; zero bytes of a field never written stay.
  EXPECT_EQ(RecordToText(GolferRecord{}, "K ")[1], std::string(8, '\0'));
}

// Unescaped quotes leave one trap: the last name A","B is written as "A","B", which looks like two
// items.
TEST(DeletedLine, ReadsBackWhatItWrites) {
  const std::string cp437 = "M\x81ller";  // u with diaeresis in code page 437
  for (const GolferRecord& record : std::vector<GolferRecord>{
           Golfer("01-02-26", "Able", "Al", '*', 17, {{90, 72}}),
           Golfer("", "", "", ' ', 0, {}),
           Golfer("x,y", "A \"quoted\" name", "\"", '*', -32768,
                  std::vector<Round>(20, Round{32767, -32768})),
           Golfer("02-03-26", cp437, "a,\"b", '*', 32767, {{-7, 0}, {0, -7}}),
       }) {
    const std::string key = "SOME KEY  ";
    const std::string line = DeletedLineOf(record, key);
    SCOPED_TRACE(line);
    const DeletedLine read = ReadDeletedLine(line);
    ASSERT_EQ(read.Shape, DeletedLine::Form::Whole) << read.Why;
    const auto texts = RecordToText(record, key);
    EXPECT_EQ(read.Texts, std::vector<std::string>(texts.begin(), texts.end()));
    EXPECT_EQ(LineHandicap(read), record.Handicap);
    for (int k = 1; k <= RoundCount; ++k) EXPECT_EQ(LineRound(read, k), record.Rounds[k - 1]) << k;
  }
  // The one text the form cannot carry: the line is refused rather than read another way.
  EXPECT_EQ(ReadDeletedLine(DeletedLineOf(Golfer("", "A\",\"B", "", '*', 0, {}), "K")).Shape,
            DeletedLine::Form::Ambiguous);
}

TEST(DeletedLine, AnItemThatIsNoNumberBreaksTheLine) {
  // Five texts stand before the handicap, which makes it item 6 in the reason given.
  const std::string texts = "\"A\",\"\",\"x\",\"y\",\"*\"";
  for (const char* handicap : {"32768", "-32769", "", "-", "5-", "+5", "1.0", " 5", "0x1"}) {
    const DeletedLine read = ReadDeletedLine(texts + "," + std::string(handicap) + Unplayed(20));
    EXPECT_EQ(read.Shape, DeletedLine::Form::Broken) << handicap;
    EXPECT_EQ(read.Why, "item 6 is not a number") << handicap;
  }
  // The ends of the 16-bit range pass, and so do odd spellings: 007 reads as 7 and -0 as 0.
  for (const char* handicap : {"32767", "-32768", "007", "-0"}) {
    const DeletedLine read = ReadDeletedLine(texts + "," + std::string(handicap) + Unplayed(20));
    EXPECT_EQ(read.Shape, DeletedLine::Form::Whole) << handicap;
    EXPECT_EQ(LineHandicap(read), std::stoi(std::string(handicap))) << handicap;
  }
}

}  // namespace
