// POSTED.LOG's lines both ways, and what the log says of each posting: taken back, replaced,
// settled after a crash; the old form of the line, and lines of the earlier fingerprint, read.
// No files.

#include "records/posting_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/posting_history.h"
#include "support/record_builders.h"
#include "text/fingerprint.h"

namespace {

const std::string SheetA(64, 'a');
const std::string SheetB(64, 'b');

GolferRecord Evans(std::vector<Round> rounds, int16_t handicap) {
  return MakeGolfer("EVANS ANNE", "03-06-27", "Evans", "Anne", rounds, handicap);
}

LoggedGolfer EvansPosted() {
  LoggedGolfer golfer{
      Evans({{98, 71}}, 33), Evans({{102, 71}, {98, 71}}, 34), {{{102, 71}, "03-13-27"}}};
  golfer.Now.Date = "03-13-27";
  return golfer;
}

PostingLine Pending(PostingLine::Job job, const std::string& sheet, const std::string& before,
                    const std::string& after, const std::string& file) {
  PostingLine line;
  line.Does = job;
  line.Day = "2027-03-13";
  line.Time = "18:00:00";
  line.Sheet = sheet;
  line.Before = before;
  line.After = after;
  line.FileName = file;
  if (job != PostingLine::Job::TakeBack) line.Golfers = {EvansPosted()};
  return line;
}

PostingLine Word(const PostingLine& pending, PostingLine::Kind kind) {
  PostingLine word = pending;
  word.What = kind;
  word.Golfers.clear();
  return word;
}

std::string Log(const std::vector<PostingLine>& lines) {
  std::string text;
  for (const PostingLine& line : lines) text += PostingLineText(line) + "\r\n";
  return text;
}

// A line of the form golf-import wrote before the log kept records, as it wrote it.
const std::string OldLine =
    "posting\t2026-12-20\t10:00:00\tsheet=" + SheetA +
    "\tbefore=0000000000000001\tafter=0000000000000002\tfile=old.csv\tABLE AL (80, 72) (81, 71)"
    "\tBAKER BOB (90, 70)";

TEST(PostingLog, APendingLineKeepsEachGolfersRecordsByteForByte) {
  PostingLine line = Pending(PostingLine::Job::Post, SheetA, "0000000000000001", "0000000000000002",
                             "week\t11.csv");
  line.Golfers.front().Was.Reserved[5] = 0xFF;
  line.Golfers.front().Now.Reserved[5] = 0xFF;
  line.Golfers.push_back({Evans({}, 0), Evans({}, 0), {}});
  line.Golfers.back().Was.KeyName = FitField("ZED", KeyNameWidth);
  line.Golfers.back().Now = line.Golfers.back().Was;
  line.Golfers.back().Now.TotalScores = 1;
  line.Golfers.back().Added = {{{-5, 0}, ""}};
  const std::string text = PostingLineText(line);
  EXPECT_NE(text.find("\tgolfer=EVANS ANNE (102, 71) of 03-13-27\thandicap=33 34\twas="),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\tfile=week\\t11.csv\tform=records\t"), std::string::npos);

  const std::optional<PostingLine> read = ReadPostingLine(text);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->KeepsRecords);
  EXPECT_EQ(read->Golfers, line.Golfers);
  EXPECT_EQ(read->FileName, "week\t11.csv");
  EXPECT_EQ(read->GolferCount, 2);
  EXPECT_EQ(read->RoundCount, 2);
  // Without golfers they are counted, not kept.
  const std::optional<PostingLine> counted = ReadPostingLine(text, LoggedFields::None);
  ASSERT_TRUE(counted);
  EXPECT_TRUE(counted->Golfers.empty());
  EXPECT_EQ(counted->RoundCount, 2);

  // Any byte changed, or the line cut short, is no line.
  for (size_t at : {size_t(0), text.size() / 2, text.size() - 1}) {
    std::string changed = text;
    changed[at] = changed[at] == '0' ? '1' : '0';
    EXPECT_FALSE(ReadPostingLine(changed)) << at;
  }
  EXPECT_FALSE(ReadPostingLine(text.substr(0, text.size() - 20)));
}

// The line's body with a check made for it again: a line golf-import did not write, but whose
// check holds, so that what is read of its golfers is checked on its own.
std::string Resealed(const std::string& text) {
  const std::string body = text.substr(0, text.rfind('\t'));
  return body + "\tcheck=" + FingerprintHex(body);
}

TEST(PostingLog, AGolferIsCheckedAlikeWhateverIsKeptOfIt) {
  PostingLine line =
      Pending(PostingLine::Job::Post, SheetA, "0000000000000001", "0000000000000002", "week.csv");
  // Keys beyond printable ASCII, and one the golfer= field writes with an escape.
  GolferRecord ae = MakeGolfer(
      "\x8e"
      "BLE\x01",
      "", "Able", "Al", {}, 0);
  GolferRecord slash = MakeGolfer("O\\BRIEN PAT", "", "O'Brien", "Pat", {}, 0);
  line.Golfers.push_back({ae, ae, {{{80, 72}, ""}, {{81, 70}, "03-13-27"}}});
  line.Golfers.back().Now.TotalScores = 2;
  line.Golfers.push_back({slash, slash, {{{90, 71}, ""}}});
  const std::string text = PostingLineText(line);

  for (LoggedFields kept : {LoggedFields::None, LoggedFields::Rounds, LoggedFields::Whole}) {
    const std::optional<PostingLine> read = ReadPostingLine(text, kept);
    ASSERT_TRUE(read) << int(kept);
    EXPECT_EQ(read->GolferCount, 3);
    EXPECT_EQ(read->RoundCount, 4);
    if (kept == LoggedFields::None) {
      EXPECT_TRUE(read->Golfers.empty());
      continue;
    }
    ASSERT_EQ(read->Golfers.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
      EXPECT_EQ(read->Golfers[g].Now.KeyName, line.Golfers[g].Now.KeyName) << g;
      EXPECT_EQ(read->Golfers[g].Added, line.Golfers[g].Added) << g;
    }
    if (kept == LoggedFields::Whole) {
      EXPECT_EQ(read->Golfers, line.Golfers);
    }
  }

  // Where ABLE's fields are: its golfer=, and its records after was= and now=.
  const size_t golfer = text.find(
      "\tgolfer=\xc3\x84"
      "BLE\xe2\x98\xba (80, 72)");
  ASSERT_NE(golfer, std::string::npos) << text;
  const size_t was = text.find("\twas=", golfer) + 5;
  const size_t now = text.find("\tnow=", golfer) + 5;
  struct Case {
    const char* What;
    size_t At;
    std::string Put;
  };
  const Case cases[] = {
      {"the record before of another key", was + 3, "0"},
      {"a capital digit", now + 100, "A"},
      {"a letter past f", now + 423, "g"},
      {"a byte beyond ASCII", was + 200, "\xc3\xa9"},
      // Each just outside a range of digits, in a step of sixteen and in the last eight.
      {"a slash, before 0", was + 130, "/"},
      {"a colon, after 9", now + 77, ":"},
      {"a grave accent, before a", was + 418, "`"},
      {"the golfer named by another key", golfer + 10, "C"},
      {"a round without its comma", text.find("(80, 72)", golfer) + 3, " "},
  };
  for (const Case& c : cases) {
    std::string changed = text;
    changed.replace(c.At, c.Put.size(), c.Put);
    ASSERT_NE(changed, text) << c.What;
    for (LoggedFields kept : {LoggedFields::None, LoggedFields::Rounds, LoggedFields::Whole}) {
      EXPECT_FALSE(ReadPostingLine(Resealed(changed), kept)) << c.What << " " << int(kept);
    }
  }
}

// The form written now: the line names the golfers (their keys, rounds, handicaps and scores to
// date) and where in POSTED.REC their records are; joined with those bytes, the golfers are
// whole again, byte for byte.
PostingLine ApartPending(std::string& kept) {
  PostingLine line =
      Pending(PostingLine::Job::Post, SheetA, "0000000000000001", "0000000000000002", "week.csv");
  line.Golfers.front().Now.Reserved[7] = 0xFE;
  // A key of letters code page 437 has beyond ASCII, and one written with an escape.
  GolferRecord ae = MakeGolfer(
      "\x8e"
      "BLE",
      "", "Able", "Al", {}, 0);
  GolferRecord after = ae;
  after.TotalScores = 1;
  line.Golfers.push_back({ae, after, {{{80, 72}, ""}}});
  GolferRecord slash = MakeGolfer("O\\BRIEN", "", "O'Brien", "Pat", {{90, 71}}, 20);
  line.Golfers.push_back({slash, slash, {}});
  kept = std::string(424 * 3, 'x') + KeptRecordsOf(line.Golfers);  // after an earlier block
  line.RecordsApart = true;
  line.RecordsAt = 424 * 3;
  line.RecordsLength = 424 * 3;
  line.RecordsCheck = FingerprintHex(std::string_view(kept).substr(424 * 3));
  return line;
}

TEST(PostingLog, ALineOfRecordsKeptApartIsJoinedWithThemByteForByte) {
  std::string kept;
  const PostingLine line = ApartPending(kept);
  const std::string text = PostingLineText(line);
  EXPECT_NE(text.find("\tfile=week.csv\tform=apart\trecords=1272+1272:" + line.RecordsCheck +
                      "\tgolfer=EVANS ANNE (102, 71) of 03-13-27\tkey="),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("was="), std::string::npos);
  EXPECT_LT(text.size(), 800u);

  for (LoggedFields kept_ : {LoggedFields::None, LoggedFields::Rounds, LoggedFields::Whole}) {
    const std::optional<PostingLine> read = ReadPostingLine(text, kept_);
    ASSERT_TRUE(read) << int(kept_);
    EXPECT_TRUE(read->KeepsRecords);
    EXPECT_EQ(read->GolferCount, 3);
    EXPECT_EQ(read->RoundCount, 2);
    if (kept_ == LoggedFields::None) continue;
    ASSERT_EQ(read->Golfers.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
      EXPECT_EQ(read->Golfers[g].Now.KeyName, line.Golfers[g].Now.KeyName) << g;
      EXPECT_EQ(read->Golfers[g].Added, line.Golfers[g].Added) << g;
    }
  }
  PostingLine whole = *ReadPostingLine(text);
  EXPECT_TRUE(whole.RecordsApart);
  // What the board and the history read without the records: handicaps and scores to date.
  EXPECT_EQ(whole.Golfers[0].Was.Handicap, 33);
  EXPECT_EQ(whole.Golfers[0].Now.Handicap, 34);
  EXPECT_EQ(whole.Golfers[1].Was.TotalScores, 0);
  EXPECT_EQ(whole.Golfers[1].Now.TotalScores, 1);
  EXPECT_EQ(JoinKeptRecords(whole, kept), std::nullopt);
  EXPECT_FALSE(whole.RecordsApart);
  EXPECT_EQ(whole.Golfers, line.Golfers);
  // A line that holds its records has nothing to join.
  PostingLine holding = *ReadPostingLine(PostingLineText(
      Pending(PostingLine::Job::Post, SheetA, "0000000000000001", "0000000000000002", "week.csv")));
  EXPECT_EQ(JoinKeptRecords(holding, ""), std::nullopt);
}

TEST(PostingLog, RecordsNotKeptAsTheLineNamesThemAreNotJoined) {
  std::string kept;
  const PostingLine line = ApartPending(kept);
  const std::string text = PostingLineText(line);
  std::string flipped = kept;
  flipped[424 * 3 + 500] ^= 1;
  // The next golfer's records in this golfer's place, with their check made for them.
  PostingLine shifted = line;
  std::swap(shifted.Golfers[1], shifted.Golfers[2]);
  const std::string swapped = std::string(424 * 3, 'x') + KeptRecordsOf(shifted.Golfers);
  std::string checked = text;
  checked.replace(checked.find(line.RecordsCheck), 16,
                  FingerprintHex(std::string_view(swapped).substr(424 * 3)));
  struct Case {
    const char* What;
    std::string Kept;
    std::string Line;
    const char* Says;
  };
  const Case cases[] = {
      {"no file", "", text, "there is no POSTED.REC with the records of its golfers"},
      {"cut short", kept.substr(0, kept.size() - 1), text,
       "POSTED.REC ends before the records of its golfers"},
      {"a byte changed", flipped, text, "POSTED.REC holds other bytes where"},
      {"other golfers, checked", swapped, Resealed(checked),
       "POSTED.REC holds other golfers where"},
  };
  for (const Case& c : cases) {
    std::optional<PostingLine> read = ReadPostingLine(c.Line);
    ASSERT_TRUE(read) << c.What;
    const std::optional<std::string> problem = JoinKeptRecords(*read, c.Kept);
    ASSERT_TRUE(problem) << c.What;
    EXPECT_NE(problem->find(c.Says), std::string::npos) << c.What << ": " << *problem;
    EXPECT_TRUE(read->RecordsApart) << c.What;
  }

  // Fields that do not read as the form's are no line, whatever is kept of its golfers.
  const size_t key = text.find("\tkey=") + 5;
  const size_t scores = text.find("\tscores=") + 8;
  const size_t records = text.find("records=") + 8;
  const Case damaged[] = {
      {"a key of a capital digit", "", std::string(text).replace(key + 3, 1, "A"), ""},
      {"scores to date not a number", "", std::string(text).replace(scores, 1, "x"), ""},
      {"records of another length", "", std::string(text).replace(records + 5, 4, "1273"), ""},
      {"no place for the records", "", std::string(text).replace(records - 8, 8, "recorded"), ""},
  };
  for (const Case& c : damaged) {
    ASSERT_NE(c.Line, text) << c.What;
    for (LoggedFields kept_ : {LoggedFields::None, LoggedFields::Rounds, LoggedFields::Whole}) {
      EXPECT_FALSE(ReadPostingLine(Resealed(c.Line), kept_)) << c.What << " " << int(kept_);
    }
  }
}

TEST(PostingLog, TheLinesOfATakeBackAndAReplacementReadBack) {
  PostingLine back = Pending(PostingLine::Job::TakeBack, SheetA, "0000000000000002",
                             "0000000000000001", "results.csv");
  back.OfSheet = SheetA;
  back.OfAfter = "0000000000000002";
  PostingLine replace = Pending(PostingLine::Job::Replace, SheetB, "0000000000000002",
                                "0000000000000003", "mended.csv");
  replace.OfSheet = SheetA;
  replace.OfAfter = "0000000000000002";
  for (const PostingLine& line : {back, replace}) {
    for (PostingLine::Kind kind :
         {PostingLine::Kind::Pending, PostingLine::Kind::Posted, PostingLine::Kind::NotPosted}) {
      const PostingLine written = kind == PostingLine::Kind::Pending ? line : Word(line, kind);
      const std::optional<PostingLine> read = ReadPostingLine(PostingLineText(written));
      ASSERT_TRUE(read) << PostingLineText(written);
      EXPECT_EQ(read->Does, line.Does);
      EXPECT_EQ(read->What, kind);
      EXPECT_EQ(read->Sheet, line.Sheet);
      EXPECT_EQ(read->After, line.After);
      if (kind == PostingLine::Kind::Pending) {
        EXPECT_EQ(read->OfSheet, SheetA);
        EXPECT_EQ(read->OfAfter, "0000000000000002");
        EXPECT_EQ(read->Golfers, written.Golfers);
      }
    }
  }
  EXPECT_TRUE(PostingLineText(back).starts_with("taking back\t"));
  EXPECT_TRUE(PostingLineText(Word(back, PostingLine::Kind::Posted)).starts_with("taken back\t"));
  EXPECT_TRUE(
      PostingLineText(Word(replace, PostingLine::Kind::NotPosted)).starts_with("not replaced\t"));
}

TEST(PostingLog, AnOldLineIsReadAndCountedButKeepsNoRecords) {
  const std::string old = OldLine + "\tcheck=" + FingerprintHex(OldLine);
  const std::optional<PostingLine> read = ReadPostingLine(old);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->KeepsRecords);
  EXPECT_TRUE(read->Golfers.empty());
  EXPECT_EQ(read->OldGolfers,
            (std::vector<std::string>{"ABLE AL (80, 72) (81, 71)", "BAKER BOB (90, 70)"}));
  EXPECT_EQ(read->GolferCount, 2);
  EXPECT_EQ(read->RoundCount, 3);

  PostingLine posted = *read;
  posted.What = PostingLine::Kind::Posted;
  const std::string log = old + "\r\n" + PostingLineText(posted) + "\r\n";
  const std::vector<PostingSummary> list = ListPostings(log);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].FileName, "old.csv");
  EXPECT_EQ(list[0].Golfers, 2);
  EXPECT_EQ(list[0].Rounds, 3);
  EXPECT_EQ(list[0].Now, PostingSummary::State::Posted);
  EXPECT_TRUE(LastHandicapChanges(log).empty());
}

// Post A, take it back, post it again (the same GOLF.DAT after it), replace that one by B: each
// word and each take-back finds its own posting, and the listing and the board say so.
TEST(PostingLog, EachPostingSaysWhatCameOfIt) {
  const std::string d0 = "0000000000000000";
  const std::string d1 = "1111111111111111";
  const std::string d2 = "2222222222222222";
  const PostingLine a = Pending(PostingLine::Job::Post, SheetA, d0, d1, "a.csv");
  PostingLine back = Pending(PostingLine::Job::TakeBack, SheetA, d1, d0, "a.csv");
  back.OfSheet = SheetA;
  back.OfAfter = d1;
  PostingLine b = Pending(PostingLine::Job::Replace, SheetB, d1, d2, "b.csv");
  b.OfSheet = SheetA;
  b.OfAfter = d1;
  b.Golfers.front().Now.Handicap = 30;
  // A golfer of the first sheet the corrected one leaves out: only the round taken back.
  const GolferRecord zed = MakeGolfer("ZED", "", "Zed", "", {}, 0);
  b.Golfers.push_back({zed, zed, {}});
  // A key of letters beyond ASCII is given as UTF-8, as golf-export shows it.
  GolferRecord cafe = MakeGolfer("CAF\x82", "", "Caf\x82", "", {{90, 72}}, 17);
  GolferRecord cafeAfter = MakeGolfer("CAF\x82", "", "Caf\x82", "", {{80, 72}, {90, 72}}, 12);
  b.Golfers.push_back({cafe, cafeAfter, {{{80, 72}, ""}}});
  // A new member's first round gives a first handicap, which changed nothing.
  const GolferRecord fresh = MakeGolfer("BRENNAN EMMA", "", "Brennan", "Emma", {}, 0);
  const GolferRecord firstRound =
      MakeGolfer("BRENNAN EMMA", "", "Brennan", "Emma", {{100, 71}}, 28);
  b.Golfers.push_back({fresh, firstRound, {{{100, 71}, ""}}});
  b.Time = "19:00:00";
  using K = PostingLine::Kind;
  const std::string log =
      Log({a, Word(a, K::Posted), back, Word(back, K::Posted), a, Word(a, K::Posted)});
  PostingHistory history = ReadPostingLog(log);
  ASSERT_EQ(history.Postings.size(), 3u);
  EXPECT_EQ(history.Postings[0].Later, LoggedPosting::Fate::TakenBack);
  EXPECT_EQ(history.Postings[1].Target, 0);
  EXPECT_EQ(history.Postings[2].Later, LoggedPosting::Fate::Stands);
  EXPECT_EQ(LastHandicapChanges(log).at("EVANS ANNE").After, 34);

  const std::string replaced = log + Log({b, Word(b, K::Posted)});
  history = ReadPostingLog(replaced);
  EXPECT_EQ(history.Postings[3].Target, 2);
  EXPECT_EQ(history.Postings[2].Later, LoggedPosting::Fate::Replaced);
  const std::vector<PostingSummary> list = ListPostings(replaced);
  using S = PostingSummary::State;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].FileName, "b.csv");
  EXPECT_EQ(list[0].Now, S::Posted);
  EXPECT_EQ(list[1].Now, S::Replaced);
  EXPECT_EQ(list[2].Now, S::TakenBack);
  const auto changes = LastHandicapChanges(replaced);
  ASSERT_EQ(changes.count("EVANS ANNE"), 1u);
  EXPECT_EQ(changes.at("EVANS ANNE").Day, "2027-03-13");
  EXPECT_EQ(changes.at("EVANS ANNE").Before, 33);
  EXPECT_EQ(changes.at("EVANS ANNE").After, 30);
  EXPECT_EQ(changes.count("ZED"), 0u);
  EXPECT_EQ(changes.count("BRENNAN EMMA"), 0u);
  ASSERT_EQ(changes.count("CAF\xC3\xA9"), 1u);
  EXPECT_EQ(changes.at("CAF\xC3\xA9").After, 12);
}

// A take-back's pending line alone, as a crash leaves it, settled from what GOLF.DAT is: the file
// it made, the file it found, or another one.
TEST(PostingLog, ATakeBackCutShortIsSettledAsAPostingIs) {
  const std::string d0 = "0000000000000000";
  const std::string d1 = "1111111111111111";
  const PostingLine a = Pending(PostingLine::Job::Post, SheetA, d0, d1, "a.csv");
  PostingLine back = Pending(PostingLine::Job::TakeBack, SheetA, d1, d0, "a.csv");
  back.OfSheet = SheetA;
  back.OfAfter = d1;
  const std::string log = Log({a, Word(a, PostingLine::Kind::Posted), back});
  struct Case {
    std::string Now;
    std::optional<std::string> Word;
    PostingSummary::State Posting;
  };
  const Case cases[] = {
      {d0, "taken back\t", PostingSummary::State::TakenBack},
      {d1, "not taken back\t", PostingSummary::State::Posted},
      {"9999999999999999", std::nullopt, PostingSummary::State::Posted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Now);
    PostingHistory history = ReadPostingLog(log);
    const std::vector<PostingLine> words =
        SettlePostings(history, {c.Now, ""}, "2027-03-14", "09:00:00");
    ASSERT_EQ(words.size(), c.Word ? 1u : 0u);
    if (!c.Word) {
      EXPECT_EQ(history.Postings[1].Said, LoggedPosting::Outcome::Unsettled);
      continue;
    }
    EXPECT_TRUE(PostingLineText(words[0]).starts_with(*c.Word));
    EXPECT_EQ(words[0].Day, "2027-03-14");
    // Written, the word settles the line in the next run's reading too.
    const std::string settled = log + PostingLineText(words[0]) + "\r\n";
    EXPECT_EQ(ListPostings(settled).front().Now, c.Posting);
    EXPECT_EQ(ReadPostingLog(settled).Postings[1].Said, history.Postings[1].Said);
  }
}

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
  line.Golfers = {{MakeGolfer("ABLE AL", "", "Able", "Al", {}, 0),
                   MakeGolfer("ABLE AL", "", "Able", "Al", {{80, 72}}, 8),
                   {{{80, 72}, ""}}}};
  const std::string text = PostingLineText(line);
  const std::string body = text.substr(0, text.rfind('\t'));
  EXPECT_EQ(text, body + "\tcheck=" + FingerprintHex(body));
  auto read = ReadPostingLine(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Before, "2d06800538d394c2");
  EXPECT_EQ(read->Golfers, line.Golfers);
  EXPECT_EQ(read->FileName, "a\tb.csv");
  EXPECT_TRUE(NamesData(read->After, data));
}

}  // namespace
