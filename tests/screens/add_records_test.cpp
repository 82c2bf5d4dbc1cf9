#include "screens/add_records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

using Rows = std::vector<std::string>;

// The record bytes as they must stand in the file, built without the program's encoder.
std::vector<uint8_t> RecordImage(const std::string& key, const std::string& date,
                                 const std::string& first, const std::string& last, int count,
                                 int handicap, const std::vector<Round>& rounds) {
  std::vector<uint8_t> bytes;
  auto text = [&](const std::string& t, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes.push_back(i < t.size() ? uint8_t(t[i]) : ' ');
  };
  auto number = [&](int n) {
    bytes.push_back(uint8_t(n & 0xFF));
    bytes.push_back(uint8_t((n >> 8) & 0xFF));
  };
  text(key, 30);
  text(date, 8);
  text(first, 10);
  text(last, 15);
  bytes.push_back(' ');
  bytes.insert(bytes.end(), 64, 0);
  number(count);
  number(handicap);
  for (size_t k = 0; k < 20; ++k) {
    number(k < rounds.size() ? rounds[k].Score : 0);
    number(k < rounds.size() ? rounds[k].CourseRating : 0);
  }
  return bytes;
}

std::string Centered(const std::string& text) {
  const size_t column = (80 - text.size()) / 2 + 1;
  std::string row(column - 1, ' ');
  row += text;
  row.resize(80, ' ');
  return row;
}

const std::vector<Round> WorkedExample = {{92, 72}, {77, 72}, {84, 72}, {102, 72},
                                          {80, 72}, {87, 72}, {82, 72}, {97, 72},
                                          {79, 72}, {86, 72}, {81, 72}, {83, 72}};

class AddRecordsTest : public testing::Test {
 protected:
  void Line(const std::string& text) { TypeLine(S.Device, text); }
  void Key(const std::string& key) { Press(S.Device, key); }
  void Header(const std::string& key = "NICKLAUS JACK", const std::string& date = "04-08-86",
              const std::string& last = "Nicklaus", const std::string& first = "Jack") {
    Line(key);
    Line(date);
    Line(last);
    Line(first);
  }
  void Pairs(const std::vector<Round>& pairs) {
    for (const Round& pair : pairs) {
      Line(std::to_string(pair.Score));
      Line(std::to_string(pair.CourseRating));
    }
  }
  bool Run() { return S.Run(AddRecords); }

  std::string Row(int row) { return RowText(S.Con.Model, row); }
  bool ShowsEntryScreen() {
    return Row(4) ==
           Centered("Press <Enter> to add a record").replace(4, 1, "│").replace(77, 1, "│");
  }
  std::vector<uint8_t> StoredBytes(int number) {
    std::vector<uint8_t> all = S.DataBytes();
    return {all.begin() + (number - 1) * 212, all.begin() + number * 212};
  }
  GolferRecord Stored(int number) {
    std::vector<uint8_t> bytes = StoredBytes(number);
    RecordBytes raw;
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    return DecodeRecord(raw);
  }

  Scenario S;
};

TEST_F(AddRecordsTest, AddsTheGolferAtTheEndOfTheFileAndSortsItsKeyIn) {
  GolferRecord marked = MakeGolfer("ZZZ", "01-01-26", "Zed", "Zack");
  marked.Mark = '*';
  marked.Reserved.fill(0xAB);
  S.Seed({MakeGolfer("AAA", "01-01-26", "Able", "Al"), marked});  // the buffer holds ZZZ

  Key(keys::Enter);
  Header();
  Line("12");
  Pairs(WorkedExample);
  Key("y");
  ASSERT_TRUE(Run());

  Rows screen;
  for (int r = 4; r <= 23; ++r) screen.push_back(Row(r));
  EXPECT_EQ(screen,
            (Rows{
                "    │                                                                      │    ",
                "    │  (1)    Key Name: NICKLAUS JACK                  (2) Date: 04-08-86  │    ",
                "    │  (3)   Last Name: Nicklaus        (4) First Name: Jack               │    ",
                "    │                                                                      │    ",
                "    │ -------------------------------------------------------------------- │    ",
                "    │ Score 1 :92    Course Rating:72      Score 11 :81   Course Rating:72 │    ",
                "    │ Score 2 :77    Course Rating:72      Score 12 :83   Course Rating:72 │    ",
                "    │ Score 3 :84    Course Rating:72                                      │    ",
                "    │ Score 4 :102   Course Rating:72                                      │    ",
                "    │ Score 5 :80    Course Rating:72                                      │    ",
                "    │ Score 6 :87    Course Rating:72                                      │    ",
                "    │ Score 7 :82    Course Rating:72                                      │    ",
                "    │ Score 8 :97    Course Rating:72                                      │    ",
                "    │ Score 9 :79    Course Rating:72                                      │    ",
                "    │ Score 10 :86   Course Rating:72                                      │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "                                                                                ",
                "                                                                                ",
                "                Is this correct and ready to put in file?  (Y/N)                ",
            }));
  EXPECT_EQ(TextAt(S.Con.Model, 2, 23, 58), "       A D D    R E C O R D S       ");

  // Handicap 11 from the ten lowest differentials; unmarked, reserved bytes zero.
  ASSERT_EQ(S.DataBytes().size(), 3u * 212);
  EXPECT_EQ(StoredBytes(3),
            RecordImage("NICKLAUS JACK", "04-08-86", "Jack", "Nicklaus", 12, 11, WorkedExample));
  EXPECT_EQ(S.State.Store.RecordCount, 3);
  const GolferStore& store = S.State.Store;
  EXPECT_EQ(store.KeyIndex[1].RecordNumber, 1);
  EXPECT_EQ(store.KeyIndex[2].RecordNumber, 3);
  EXPECT_EQ(store.KeyIndex[2].Key, FitField("NICKLAUS JACK", 35));
  EXPECT_EQ(store.KeyIndex[3].RecordNumber, 2);
  GolferRecord found;
  EXPECT_TRUE(FindGolfer(S.Con.Files, S.State.Store, "NICKLAUS JACK", found));
}

TEST_F(AddRecordsTest, UpperCasesTheKeyButNotTheDateOrNames) {
  Key(" ");  // any key opens the form
  Header("nicklaus jack", "apr 8", "nicklaus", "jack");
  Line("1");
  Pairs({{90, 72}});
  Key("y");
  ASSERT_TRUE(Run());

  EXPECT_EQ(TextAt(S.Con.Model, 5, 7, 54), " (1)    Key Name: " + FitField("NICKLAUS JACK", 30));
  const GolferRecord stored = Stored(1);
  EXPECT_EQ(stored.KeyName, FitField("NICKLAUS JACK", 30));
  EXPECT_EQ(stored.Date, FitField("apr 8", 8));
  EXPECT_EQ(stored.LastName, FitField("nicklaus", 15));
  EXPECT_EQ(stored.FirstName, FitField("jack", 10));
}

struct FieldCase {
  std::string Name;
  int Field;  // 0 key name, 1 date, 2 last name, 3 first name
  int Limit;
  int Row;
  int Column;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.Name;
}

class FieldLengthTest : public AddRecordsTest, public testing::WithParamInterface<FieldCase> {
 protected:
  // The header with the given field's entry replaced by entries (each a line), the keys
  // between them; the fields after it only when rest is true.
  void HeaderWith(const std::vector<std::string>& entries, const std::vector<std::string>& keys,
                  bool rest) {
    const std::vector<std::string> valid = {"NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack"};
    for (int f = 0; f < 4; ++f) {
      if (f > GetParam().Field && !rest) return;
      if (f != GetParam().Field) {
        Line(valid[f]);
        continue;
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        Line(entries[i]);
        if (i < keys.size()) Key(keys[i]);
      }
    }
  }
};

TEST_P(FieldLengthTest, RefusesOneCharacterMoreThanTheField) {
  const FieldCase& c = GetParam();
  Key(keys::Enter);
  HeaderWith({std::string(c.Limit + 1, 'W')}, {}, false);
  ASSERT_FALSE(Run());  // waiting at the message

  const std::string message =
      " " + std::to_string(c.Limit) + " characters max.  Press any key to continue";
  EXPECT_EQ(TextAt(S.Con.Model, 23, 20, 19 + int(message.size())), message);
  for (int column = 20; column < 20 + int(message.size()); ++column) {
    const Cell& cell = S.Con.Model.At(23, column);
    EXPECT_EQ(cell.Foreground, 0) << column;
    EXPECT_EQ(cell.Background, 7) << column;
  }
  EXPECT_EQ(S.Device.Beeps, 1);
}

TEST_P(FieldLengthTest, AsksAgainAndTakesAFullWidthEntry) {
  const FieldCase& c = GetParam();
  const std::string exact(c.Limit, 'W');
  Key(keys::Enter);
  HeaderWith({std::string(c.Limit + 1, 'W'), exact}, {"x"}, true);
  Line("1");
  Pairs({{90, 72}});
  Key("y");
  ASSERT_TRUE(Run());

  const GolferRecord stored = Stored(1);
  const std::string fields[4] = {stored.KeyName, stored.Date, stored.LastName, stored.FirstName};
  EXPECT_EQ(fields[c.Field], exact);
  // The refused entry is blanked to column 75 and the field asked again at its place.
  const int typing = c.Column + int(std::string(c.Field == 0   ? " (1)    Key Name: "
                                                : c.Field == 1 ? " (2) Date: "
                                                : c.Field == 2 ? " (3)   Last Name: "
                                                               : " (4) First Name: ")
                                        .size());
  EXPECT_EQ(TextAt(S.Con.Model, c.Row, typing, typing + c.Limit - 1), exact);
  // Black on blue from the message on: the blanked message row and all later output.
  for (int column : {1, 20, 79}) {
    EXPECT_EQ(S.Con.Model.At(23, column).Background, 1) << column;
    EXPECT_EQ(S.Con.Model.At(23, column).Foreground, 0) << column;
  }
  EXPECT_EQ(S.Con.Model.At(9, 7).Background, 1);
  EXPECT_EQ(S.Con.Model.At(c.Row, 75).Background, 1);
  EXPECT_EQ(S.Con.Model.Background, 1);
  EXPECT_EQ(S.Con.Model.Foreground, 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldLengthTest,
                         testing::Values(FieldCase{"KeyName", 0, 30, 5, 7},
                                         FieldCase{"Date", 1, 8, 5, 55},
                                         FieldCase{"LastName", 2, 15, 6, 7},
                                         FieldCase{"FirstName", 3, 10, 6, 40}),
                         [](const auto& info) { return info.param.Name; });

class EmptyKeyTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(EmptyKeyTest, GoesBackToTheEntryScreenWithoutAMessage) {
  Key(keys::Enter);
  Line(GetParam());
  ASSERT_FALSE(Run());  // waiting at the entry screen

  EXPECT_TRUE(ShowsEntryScreen()) << Row(4);
  EXPECT_EQ(S.Device.Beeps, 0);
  EXPECT_EQ(TextAt(S.Con.Model, 22, 1, 79), std::string(79, ' '));
  EXPECT_EQ(S.State.Store.RecordCount, 0);
  EXPECT_TRUE(S.DataBytes().empty());
}

// Blanks alone could never be typed again at a look-up, so they count as no key name.
INSTANTIATE_TEST_SUITE_P(Keys, EmptyKeyTest, testing::Values("", "   "));

struct DuplicateCase {
  std::string Name;
  std::string Typed;
  std::string Message;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
  *os << c.Name;
}

class DuplicateTest : public AddRecordsTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, RefusesAKeyNameAlreadyStored) {
  const std::vector<GolferRecord> club = {
      MakeGolfer("NICKLAUS JACK", "01-01-26", "Nicklaus", "Jack")};
  S.Seed(club);
  Key(keys::Enter);
  Line(GetParam().Typed);
  ASSERT_FALSE(Run());  // waiting at the message

  EXPECT_EQ(Row(22), Centered(GetParam().Message));
  EXPECT_EQ(TextAt(S.Con.Model, 23, 27, 53), " Press any key to continue ");
  EXPECT_EQ(S.Device.Beeps, 1);

  Scenario again;
  again.Seed(club);
  Press(again.Device, keys::Enter);
  TypeLine(again.Device, GetParam().Typed);
  Press(again.Device, keys::Esc);  // dismisses the message; the entry screen follows
  ASSERT_FALSE(again.Run(AddRecords));
  EXPECT_TRUE(again.Device.Keys.empty());
  EXPECT_EQ(TextAt(again.Con.Model, 4, 26, 54), "Press <Enter> to add a record");
  EXPECT_EQ(again.DataBytes().size(), 212u);
  EXPECT_EQ(again.State.Store.RecordCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, DuplicateTest,
                         testing::Values(DuplicateCase{"OtherCase", "Nicklaus Jack",
                                                       " NICKLAUS JACK is a duplicate Key Name "},
                                         DuplicateCase{
                                             "TrailingBlanks", "NICKLAUS JACK   ",
                                             " NICKLAUS JACK    is a duplicate Key Name "}),
                         [](const auto& info) { return info.param.Name; });

class CountTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(CountTest, RefusesACountOutsideOneToTwenty) {
  Key(keys::Enter);
  Header();
  Line(GetParam());
  ASSERT_FALSE(Run());  // waiting at the message
  EXPECT_EQ(TextAt(S.Con.Model, 22, 20, 61), " You must enter a number between 1 and 20 ");
  EXPECT_EQ(S.Device.Beeps, 1);

  Scenario again;
  Press(again.Device, keys::Enter);
  TypeLine(again.Device, "NICKLAUS JACK");
  for (const char* line : {"04-08-86", "Nicklaus", "Jack", GetParam().c_str(), "1", "90", "72"}) {
    if (std::string(line) == "1") Press(again.Device, "x");  // dismisses the message
    TypeLine(again.Device, line);
  }
  Press(again.Device, "y");
  ASSERT_TRUE(again.Run(AddRecords));
  EXPECT_EQ(again.DataBytes().size(), 212u);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountTest, testing::Values("0", "21"));

TEST_F(AddRecordsTest, OneScoreLeavesZerosInTheOtherPairs) {
  // Pairs of an earlier screen are still in the working lists.
  S.State.Lists.ScoreList.fill(55);
  S.State.Lists.RatingList.fill(66);
  Key(keys::Enter);
  Header();
  Line("1");
  Pairs({{90, 72}});
  Key("y");
  ASSERT_TRUE(Run());

  EXPECT_EQ(StoredBytes(1),
            RecordImage("NICKLAUS JACK", "04-08-86", "Jack", "Nicklaus", 1, 17, {{90, 72}}));
  for (int k = 2; k <= 20; ++k) {
    EXPECT_EQ(S.State.Lists.ScoreList[k], 0) << k;
    EXPECT_EQ(S.State.Lists.RatingList[k], 0) << k;
  }
}

TEST_F(AddRecordsTest, TwentyScoresFillTheRightHalfFromColumn44) {
  std::vector<Round> pairs;
  for (int k = 1; k <= 20; ++k) pairs.push_back(Round{int16_t(80 + k), 70});
  Key(keys::Enter);
  Header();
  Line("20");
  Pairs(pairs);
  Key("y");
  ASSERT_TRUE(Run());

  for (int k = 11; k <= 20; ++k) {
    std::string score = "Score " + std::to_string(k) + " :" + std::to_string(80 + k);
    score.resize(15, ' ');
    EXPECT_EQ(TextAt(S.Con.Model, k - 2, 43, 75), " " + score + "Course Rating:70 ");
  }
  // Differentials 11 to 30: the ten lowest average 15.5, so 16, and 15 after 0.96.
  EXPECT_EQ(StoredBytes(1),
            RecordImage("NICKLAUS JACK", "04-08-86", "Jack", "Nicklaus", 20, 15, pairs));
}

class DiscardTest : public AddRecordsTest, public testing::WithParamInterface<std::string> {};

TEST_P(DiscardTest, NoAtTheConfirmationStoresNothing) {
  Key(keys::Enter);
  Header();
  Line("1");
  Pairs({{90, 72}});
  Key(GetParam());
  ASSERT_FALSE(Run());  // waiting at the entry screen
  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_TRUE(S.DataBytes().empty());
  EXPECT_EQ(S.State.Store.RecordCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, DiscardTest, testing::Values("n", "N"));

TEST_F(AddRecordsTest, EscAtTheConfirmationStores) {
  Key(keys::Enter);
  Header();
  Line("1");
  Pairs({{90, 72}});
  Key(keys::Esc);
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.DataBytes().size(), 212u);
  EXPECT_EQ(S.State.Store.RecordCount, 1);
}

TEST_F(AddRecordsTest, EscAtTheEntryScreenReturnsAtOnce) {
  Key(keys::Esc);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(ShowsEntryScreen());
  EXPECT_TRUE(S.DataBytes().empty());
}

// Keys for a script: a line typed and ended with Enter, or one key.
using KeyScript = std::vector<std::string>;
KeyScript operator+(KeyScript a, const KeyScript& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
KeyScript L(const std::string& text) {
  KeyScript script;
  for (char c : text) script.push_back(std::string(1, c));
  script.push_back(keys::Enter);
  return script;
}
KeyScript K(const std::string& key) {
  return {key};
}
const KeyScript HeaderKeys = L("NICKLAUS JACK") + L("04-08-86") + L("Nicklaus") + L("Jack");

struct MessageEscCase {
  std::string Name;
  KeyScript Script;  // up to and including the count entry
  bool Ends;         // ends right after score 1
};

void PrintTo(const MessageEscCase& c, std::ostream* os) {
  *os << c.Name;
}

class MessageEscTest : public AddRecordsTest, public testing::WithParamInterface<MessageEscCase> {};

TEST_P(MessageEscTest, EscAtTheLatestMessageEndsTheAddAfterScoreOne) {
  for (const std::string& key : GetParam().Script) Key(key);
  Pairs({{90, 72}, {85, 70}});
  Key("y");
  ASSERT_TRUE(Run());

  if (GetParam().Ends) {
    EXPECT_TRUE(S.DataBytes().empty());
    EXPECT_EQ(S.State.Store.RecordCount, 0);
    EXPECT_EQ(TextAt(S.Con.Model, 9, 7, 21), "Score 1 :90    ");  // no course rating asked
    EXPECT_EQ(S.Device.Keys.size(), 10u);                         // "72", "85", "70" and "y" left
  } else {
    EXPECT_EQ(S.DataBytes().size(), 212u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageEscTest,
    testing::Values(MessageEscCase{"FieldMessage",
                                   K(keys::Enter) + L(std::string(31, 'K')) + K(keys::Esc) +
                                       HeaderKeys + L("2"),
                                   true},
                    MessageEscCase{"CountMessage",
                                   K(keys::Enter) + HeaderKeys + L("0") + K(keys::Esc) + L("2"),
                                   true},
                    MessageEscCase{"LaterMessageDismissedWithAnotherKey",
                                   K(keys::Enter) + L(std::string(31, 'K')) + K(keys::Esc) +
                                       HeaderKeys + L("21") + K("x") + L("2"),
                                   false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(AddRecordsTest, RefusesAThousandAndFirstGolfer) {
  std::vector<GolferRecord> club;
  for (int n = 1; n <= 1000; ++n) {
    club.push_back(MakeGolfer("G" + std::to_string(10000 + n), "01-01-26", "Golfer", "G"));
  }
  S.Seed(club);
  Key("x");
  ASSERT_TRUE(Run());  // back to the menu after one key

  EXPECT_EQ(Row(22), Centered(" The file is full: 1000 golfers is the most it can hold "));
  EXPECT_EQ(Row(23), Centered(" Press any key to continue "));
  EXPECT_EQ(S.Device.Beeps, 1);
  EXPECT_EQ(S.DataBytes().size(), 1000u * 212);
  EXPECT_EQ(S.State.Store.RecordCount, 1000);
}

// Esc while typing an entry abandons the form: the entry screen follows, nothing is stored.
class EscEntryTest : public AddRecordsTest, public testing::WithParamInterface<int> {};

TEST_P(EscEntryTest, AbandonsTheForm) {
  const std::vector<std::string> lines = {
      "NICKLAUS JACK", "04-08-86", "Nicklaus", "Jack", "1", "90", "72"};
  Key(keys::Enter);
  for (int i = 0; i < GetParam(); ++i) Line(lines[i]);
  Type(S.Device, "AB");
  Key(keys::Esc);
  Key(keys::Esc);  // leaves the entry screen
  ASSERT_TRUE(Run());

  EXPECT_TRUE(ShowsEntryScreen()) << Row(4);
  EXPECT_TRUE(S.DataBytes().empty());
  EXPECT_EQ(S.State.Store.RecordCount, 0);
}

// Key name, date, last name, first name, count, score, course rating.
INSTANTIATE_TEST_SUITE_P(Prompts, EscEntryTest, testing::Range(0, 7));

}  // namespace
