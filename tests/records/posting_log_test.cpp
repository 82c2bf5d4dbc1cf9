#include "records/posting_log.h"

#include <gtest/gtest.h>

#include <string>

#include "text/fingerprint.h"

namespace {

// A Pending line and its Posted line as golf-import wrote them before the fingerprint was XXH3:
// GOLF.DAT was 212 bytes 'b' before the posting and 212 bytes 'a' after.
const std::string EarlierPending =
    "posting\t2026-12-20\t18:30:00\tsheet=" + std::string(64, 'c') +
    "\tbefore=29f4912855c41f6f\tafter=bf613f7493dcada9\tfile=results.csv\tABLE AL (80, "
    "72)\tcheck=0bab8e66777ce02e";
const std::string EarlierPosted = "posted\t2026-12-20\t18:30:00\tsheet=" + std::string(64, 'c') +
                                  "\tafter=bf613f7493dcada9\tcheck=5662b8c442be1972";

TEST(PostingLog, ALineOfTheEarlierFingerprintIsReadAndNamesItsData) {
  const std::string before(212, 'b');
  const std::string after(212, 'a');
  auto line = ReadPostingLine(EarlierPending);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->What, PostingLine::Kind::Pending);
  EXPECT_EQ(line->FileName, "results.csv");
  EXPECT_TRUE(NamesData(line->Before, FingerprintOfData(before)));
  EXPECT_TRUE(NamesData(line->After, FingerprintOfData(after)));
  EXPECT_FALSE(NamesData(line->After, FingerprintOfData(before)));
  EXPECT_FALSE(NamesData(line->Before, FingerprintOfData(after)));
  // Cut short or changed, it is no line of either kind.
  EXPECT_FALSE(ReadPostingLine(EarlierPending.substr(0, EarlierPending.size() - 1)));
  std::string changed = EarlierPending;
  changed[changed.find("(80")] = '!';
  EXPECT_FALSE(ReadPostingLine(changed));

  // Its posting is settled by its own Posted line, or by one written now from its fields.
  EXPECT_EQ(ReadPostingLog(EarlierPending + "\r\n" + EarlierPosted + "\r\n").Postings[0].Said,
            LoggedPosting::Outcome::Posted);
  PostingLine word = *line;
  word.What = PostingLine::Kind::NotPosted;
  const PostingHistory settled =
      ReadPostingLog(EarlierPending + "\r\n" + PostingLineText(word) + "\r\n");
  EXPECT_EQ(settled.UnreadLines, 0);
  EXPECT_EQ(settled.Postings[0].Said, LoggedPosting::Outcome::NotPosted);
}

TEST(PostingLog, ALineWrittenNowHoldsXxh3AndReadsBack) {
  const DataFingerprint data = FingerprintOfData(std::string(212, 'a'));
  EXPECT_EQ(data.Hex, FingerprintHex(std::string(212, 'a')));
  EXPECT_EQ(data.Earlier, "bf613f7493dcada9");
  PostingLine line;
  line.Day = "2027-01-04";
  line.Time = "09:15:00";
  line.Sheet = std::string(64, 'd');
  line.Before = FingerprintOfData("").Hex;
  line.After = data.Hex;
  line.FileName = "a\tb.csv";
  line.Golfers = {"ABLE AL (80, 72)"};
  const std::string text = PostingLineText(line);
  const std::string body = text.substr(0, text.rfind('\t'));
  EXPECT_EQ(text, body + "\tcheck=" + FingerprintHex(body));
  auto read = ReadPostingLine(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Before, "2d06800538d394c2");
  EXPECT_EQ(read->FileName, "a\tb.csv");
  EXPECT_EQ(read->Golfers, line.Golfers);
  EXPECT_TRUE(NamesData(read->After, data));
}

}  // namespace
