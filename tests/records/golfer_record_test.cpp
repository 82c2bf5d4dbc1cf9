/*
 * Checks the 212-byte form of a golfer record in both directions. EncodeRecord and DecodeRecord
 * must undo each other for whatever bytes a file holds, and each field must stand at a fixed
 * offset, or existing data files would be misread. FitField gives texts the blank-filled width
 * that the encoded fields and key comparisons rely on.
 */
#include "records/golfer_record.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(GolferRecordTest, RandomBytesRoundTripUnchanged) {
  // The fixed seed makes a failure repeat. Random bytes also cover values no normal entry would
  // give, which still have to survive a rewrite.
  std::mt19937 random(2026);
  for (int trial = 0; trial < 50; ++trial) {
    RecordBytes bytes;
    for (auto& b : bytes) b = uint8_t(random());
    EXPECT_EQ(EncodeRecord(DecodeRecord(bytes)), bytes);
  }
}

TEST(GolferRecordTest, FieldsStandAtTheirOffsets) {
  GolferRecord record;
  record.KeyName = FitField("SMITH JOHN", 30);
  record.Date = "12-23-26";
  record.FirstName = FitField("John", 10);
  record.LastName = FitField("Smith", 15);
  record.Mark = '*';
  record.Reserved.fill(0xA5);
  record.TotalScores = 21;
  record.Handicap = -3;
  record.Rounds[0] = {85, 72};
  record.Rounds[1] = {-32768, 32767};
  record.Rounds[19] = {0x1234, -2};

  RecordBytes bytes = EncodeRecord(record);
  auto text = [&](size_t at, size_t width) {
    return std::string(bytes.begin() + at, bytes.begin() + at + width);
  };
  // Gives two neighbouring bytes in file order, so the checks show that the low byte comes first:
  // -3 is 0xFFFD and is stored as FD FF.
  auto pair = [&](size_t at) { return std::pair<int, int>(bytes[at], bytes[at + 1]); };
  EXPECT_EQ(text(0, 30), "SMITH JOHN                    ");
  EXPECT_EQ(text(30, 8), "12-23-26");
  EXPECT_EQ(text(38, 10), "John      ");
  EXPECT_EQ(text(48, 15), "Smith          ");
  EXPECT_EQ(bytes[63], '*');
  EXPECT_EQ(bytes[64], 0xA5);
  EXPECT_EQ(bytes[127], 0xA5);
  EXPECT_EQ(pair(128), std::make_pair(21, 0));
  EXPECT_EQ(pair(130), std::make_pair(0xFD, 0xFF));
  EXPECT_EQ(pair(132), std::make_pair(85, 0));
  EXPECT_EQ(pair(134), std::make_pair(72, 0));
  EXPECT_EQ(pair(136), std::make_pair(0x00, 0x80));
  EXPECT_EQ(pair(138), std::make_pair(0xFF, 0x7F));
  // Rounds start at 132 and take 4 bytes each, so the twentieth stands at 132 + 19 * 4 = 208 and
  // ends the record at 212.
  EXPECT_EQ(pair(208), std::make_pair(0x34, 0x12));
  EXPECT_EQ(pair(210), std::make_pair(0xFE, 0xFF));
  EXPECT_EQ(DecodeRecord(bytes), record);
}

TEST(GolferRecordTest, ShortTextIsBlankFilledNotZeroFilled) {
  GolferRecord record;
  record.KeyName = "JONES";  // not fitted by the caller
  RecordBytes bytes = EncodeRecord(record);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 30), FitField("JONES", 30));
  EXPECT_EQ(bytes[30], 0);  // the next field is untouched
}

TEST(GolferRecordTest, FitFieldCutsOrFills) {
  struct Case {
    std::string Text;
    size_t Width;
    std::string Field;
  };
  for (const Case& c : std::vector<Case>{{"", 3, "   "},
                                         {"AB", 4, "AB  "},
                                         {"ABCD", 4, "ABCD"},
                                         {"ABCDEF", 4, "ABCD"},
                                         {"AB  ", 4, "AB  "},
                                         {" A", 3, " A "}}) {
    EXPECT_EQ(FitField(c.Text, c.Width), c.Field) << '"' << c.Text << '"';
  }
  // Blanks at the end carry no meaning: texts that differ just in them give the same field.
  EXPECT_EQ(FitField("AB   ", 10), FitField("AB", 10));
}

TEST(GolferRecordTest, OnlyAStarMarks) {
  GolferRecord record;
  // Zero and blank count as unmarked, like every other byte tried here.
  for (uint8_t mark : {uint8_t(0), uint8_t(' '), uint8_t('x'), uint8_t('+')}) {
    record.Mark = mark;
    EXPECT_FALSE(IsMarked(record)) << int(mark);
  }
  record.Mark = '*';
  EXPECT_TRUE(IsMarked(record));
}

}  // namespace
