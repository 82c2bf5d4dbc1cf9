/*
 * Runs the purge screen on scripted keys and checks what it leaves behind: the rows on the screen,
 * GOLF.DAT, DELETED.DTA, the working file and the index in memory. A test seeds GOLF.DAT, queues
 * keys and calls Run, which gives true when the screen returned and false when it was still
 * waiting once the keys ran out. Marked records go to DELETED.DTA and the others to a new GOLF.DAT
 * in key order, so the expected bytes are built from the same few golfers. The tests of a broken
 * purge set up a file fault, a wrong index entry or a changed file beforehand.
 */
#include "screens/filter_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "records/run_lock.h"
#include "support/file_faults.h"
#include "support/scenario.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

GolferRecord WithMark(GolferRecord record, uint8_t mark) {
  record.Mark = mark;
  return record;
}

// Only the star makes the purge remove a record; a zero, blank or plus mark does not, as
// AnyMarkButAStarKeeps shows.
GolferRecord Marked(GolferRecord record) {
  return WithMark(std::move(record), '*');
}

std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The keys run in alphabetical order from Able to Dunn, so whatever order a test seeds them in,
// the expected file lists them in this one.
const GolferRecord Able = MakeGolfer("ABLE", "01-02-26", "Able", "Al", {{90, 72}}, 17);
const GolferRecord Baker = MakeGolfer("BAKER", "02-03-26", "Baker", "Bo", {{85, 71}, {88, 72}}, 14);
const GolferRecord Cole = MakeGolfer("COLE", "03-04-26", "Cole", "Cy", {{79, 70}}, 9);
const GolferRecord Dunn = MakeGolfer("DUNN", "04-05-26", "Dunn", "Di", {{101, 73}}, 27);

// A purged golfer's line: the texts in quotes without their padding, the numbers bare, then twenty
// score pairs, with Unplayed filling up those not played. Able has 1 + 19, Baker 2 + 18. The line
// ends in CR LF.
const std::string AbleLine =
    "\"ABLE\",\"01-02-26\",\"Able\",\"Al\",\"*\",17,90,72" + Unplayed(19) + "\r\n";
const std::string BakerLine =
    "\"BAKER\",\"02-03-26\",\"Baker\",\"Bo\",\"*\",14,85,71,88,72" + Unplayed(18) + "\r\n";
const std::string DunnLine =
    "\"DUNN\",\"04-05-26\",\"Dunn\",\"Di\",\"*\",27,101,73" + Unplayed(19) + "\r\n";

class FilterDataTest : public testing::Test {
 protected:
  // A purge that fails does not come out as false but as a thrown Failure.
  bool Run() { return S.Run(FilterData); }
  // Rows 4 to 23 of a screen.
  Rows WorkRows(const ScreenModel& screen) {
    Rows rows;
    for (int r = 4; r <= 23; ++r) rows.push_back(RowText(screen, r));
    return rows;
  }
  // What a row shows from column 20 on, up to the frame.
  std::string Message(int row) { return TrimTrailingBlanks(TextAt(S.Con.Model, row, 20, 75)); }

  Scenario S;
};

TEST_F(FilterDataTest, TheWarningWaitsPastEveryKeyButEnterAndEsc) {
  S.Seed({Marked(Able), Baker});
  const std::vector<uint8_t> before = S.DataBytes();
  Queue(S.Device, {"x", "7", keys::PgDn, " "});
  ASSERT_FALSE(Run());  // still waiting after the four keys

  EXPECT_EQ(TextAt(S.Con.Model, 2, 30, 50), "F I L T E R   D A T A");
  EXPECT_EQ(WorkRows(S.Con.Model),
            (Rows{
                "    │                                                                      │    ",
                "    │                        >>> W A R N I N G <<<                         │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │              This procedure filters GOLF.DAT, removing               │    ",
                "    │            all records marked for deletion.  The records             │    ",
                "    │            marked for deletion are added to a sequential             │    ",
                "    │            file named DELETED.DTA                                    │    ",
                "    │                                                                      │    ",
                "    │             Press <ENTER> to delete the marked file(s)               │    ",
                "    │                Press <ESC> to return to Main Menu                    │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "                                                                                ",
                "                                                                                ",
                "                                                                                ",
            }));

  Queue(S.Device, {keys::Esc});
  ASSERT_TRUE(Run());
  EXPECT_EQ(S.DataBytes(), before);
  EXPECT_FALSE(fs::exists("DELETED.DTA"));
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  EXPECT_EQ(S.State.Store.RecordCount, 2);
}

TEST_F(FilterDataTest, APurgeRewritesTheFileInKeyOrderAndRebuildsTheIndex) {
  // Seeded out of order, with the first and last keys marked. The purge meets Able, Baker, Cole,
  // Dunn in key order; Baker and Cole are kept and become records 1 and 2, though they were 3 and
  // 1.
  S.Seed({Cole, Marked(Able), Baker, Marked(Dunn)});
  Queue(S.Device, KeyScript()
                      .Key("q")  // waited past
                      .Key(keys::Enter)
                      .Snap()  // the last key wait shows its screen
                      .Key(" "));
  ASSERT_TRUE(Run());

  EXPECT_EQ(WorkRows(S.Device.Shown.back()),
            (Rows{
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │              Checking Record Number:  4                              │    ",
                "    │                                                                      │    ",
                "    │              Putting 2 records in DELETED.DTA                        │    ",
                "    │                                                                      │    ",
                "    │              GOLF.DAT now contains 2 records                         │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │               2 records have been sorted and indexed                 │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    │                                                                      │    ",
                "    └──────────────────────────────────────────────────────────────────────┘    ",
                "                                                                                ",
                "                                                                                ",
                "                          Press any key to continue...                          ",
            }));

  // While the index is built the terminal shows the message and the block cursor after it.
  auto building = std::find_if(S.Device.Shown.begin(), S.Device.Shown.end(), [](auto& screen) {
    return TextAt(screen, 16, 18, 62) == "Sorting by Key Name and building the index...";
  });
  // The screen is found by its text, for the number of screens shown before it depends on the
  // clock. This check must come before the iterator is read.
  ASSERT_NE(building, S.Device.Shown.end());
  EXPECT_EQ(TextAt(*building, 10, 20, 50), "GOLF.DAT now contains 2 records");
  EXPECT_TRUE(building->CursorVisible);
  EXPECT_EQ(building->CursorRow, 16);
  EXPECT_EQ(building->CursorColumn, 64);
  EXPECT_EQ(building->CursorFirstLine, 0);
  EXPECT_EQ(building->CursorLastLine, 13);
  EXPECT_EQ(S.Con.Model.CursorFirstLine, 11);
  EXPECT_EQ(S.Con.Model.CursorLastLine, 13);

  EXPECT_EQ(S.DataBytes(), DataFileBytes({Baker, Cole}));
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), AbleLine + DunnLine);
  // The working file has taken the name GOLF.DAT, so none is left under its own, and no backup
  // stays behind either.
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  EXPECT_FALSE(fs::exists("GOLF.BAK"));

  GolferStore& store = S.State.Store;
  EXPECT_EQ(store.RecordCount, 2);
  // Index positions count from 1, as record numbers do. Here the two agree because the new file is
  // written in key order. The keys are held padded to 35 characters.
  EXPECT_EQ(store.KeyIndex[1].RecordNumber, 1);
  EXPECT_EQ(store.KeyIndex[1].Key, FitField("BAKER", 35));
  EXPECT_EQ(store.KeyIndex[2].RecordNumber, 2);
  EXPECT_EQ(store.KeyIndex[2].Key, FitField("COLE", 35));
  EXPECT_EQ(S.State.RecordBuffer, Cole);  // the last record of the new file
}

TEST_F(FilterDataTest, TheProgramGoesOnWithTheNewFileAndTheLockHeld) {
  // The program's own lock, which the purge carries over to the new file.
  ASSERT_FALSE(AcquireRunLock(S.State.Lock).has_value());
  // Cole moves from record 3 to record 2 in this purge, so a write through an index entry left
  // from the old file would miss its record.
  S.Seed({Marked(Able), Baker, Cole});
  Queue(S.Device, {keys::Enter, " "});
  ASSERT_TRUE(Run());

  // File 1 is the new GOLF.DAT: a change written through the index lands in it.
  GolferRecord& buffer = S.State.RecordBuffer;
  // The result is a position in the index, not a record number, hence the lookup in KeyIndex
  // before the write.
  const std::optional<int16_t> position = FindGolfer(S.State.Files, S.State.Store, "COLE", buffer);
  ASSERT_TRUE(position);
  EXPECT_EQ(buffer, Cole);
  buffer.Handicap = 5;
  WriteRecord(S.State.Files, S.State.Store, S.State.Store.KeyIndex[*position].RecordNumber, buffer);
  GolferRecord changed = Cole;
  changed.Handicap = 5;
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Baker, changed}));

  RunLock second;
  // A value from AcquireRunLock means that the lock was refused, here because the first one is
  // still held after GOLF.DAT was replaced.
  EXPECT_TRUE(AcquireRunLock(second).has_value());
  ReleaseRunLock(S.State.Lock);
}

struct PurgeCase {
  std::string Name;
  std::vector<GolferRecord> Seed;  // in file order
  std::vector<GolferRecord> Kept;  // the new file
  std::string Deleted;
  std::string Checking;  // rows 6, 8, 10 and 16 from column 20
  std::string Putting;
  std::string Contains;
  std::string Indexed;
};

void PrintTo(const PurgeCase& c, std::ostream* os) {
  *os << c.Name;
}

// Gives two records of one key different first names, so that a test can tell which of them was
// kept and in which order. The name is fitted to 10 characters, the width of its field.
GolferRecord Named(GolferRecord record, const std::string& first) {
  record.FirstName = FitField(first, 10);
  return record;
}

// Values at odds with the usual ones: a quote and a comma inside names, negative numbers, and 30
// as the score count although two rounds are given. The expected line takes its twenty pairs from
// the rounds, 2 + 18 unplayed, whatever the count says.
const GolferRecord Odd = [] {
  GolferRecord record = MakeGolfer("ODD", "1-2", "O\"Neil, Jr", "Mary,Ann", {{-3, 72}, {100, -71}});
  record.Handicap = -5;
  record.TotalScores = 30;
  return Marked(record);
}();

const std::string NoneIndexed = "There are no records in the Golf.DAT file";

// For a file with records, Checking ends at the number seeded, and Putting and Contains add up to
// it: 4 = 1 + 3 in AnyMarkButAStarKeeps, where the kept marks must also come through unchanged.
// Records under one key stay in file order, One before Two, and a mark removes its own record, not
// the key: with One marked, Two stays. The golfers and lines used here have to be defined above,
// as these constants are initialised in the order they stand.
const PurgeCase PurgeCases[] = {
    {"NoRecordMarked",
     {Cole, Able, Baker},
     {Able, Baker, Cole},
     "",
     "Checking Record Number:  3",
     "Putting 0 records in DELETED.DTA",
     "GOLF.DAT now contains 3 records",
     " 3 records have been sorted and indexed"},
    {"EveryRecordMarked",
     {Marked(Baker), Marked(Able)},
     {},
     AbleLine + BakerLine,
     "Checking Record Number:  2",
     "Putting 2 records in DELETED.DTA",
     "GOLF.DAT now contains 0 records",
     NoneIndexed},
    {"EmptyFile",
     {},
     {},
     "",
     "",
     "Putting 0 records in DELETED.DTA",
     "GOLF.DAT now contains 0 records",
     NoneIndexed},
    {"AnyMarkButAStarKeeps",
     {WithMark(Dunn, 0), WithMark(Cole, ' '), WithMark(Baker, '+'), Marked(Able)},
     {WithMark(Baker, '+'), WithMark(Cole, ' '), WithMark(Dunn, 0)},
     AbleLine,
     "Checking Record Number:  4",
     "Putting 1 records in DELETED.DTA",
     "GOLF.DAT now contains 3 records",
     " 3 records have been sorted and indexed"},
    {"NegativesEmptyRoundsAndQuotesAndCommasInNames",
     {Odd},
     {},
     "\"ODD\",\"1-2\",\"O\"Neil, Jr\",\"Mary,Ann\",\"*\",-5,-3,72,100,-71" + Unplayed(18) + "\r\n",
     "Checking Record Number:  1",
     "Putting 1 records in DELETED.DTA",
     "GOLF.DAT now contains 0 records",
     NoneIndexed},
    {"TwoRecordsUnderOneKeyBothKept",
     {Named(Able, "One"), Marked(Baker), Named(Able, "Two")},
     {Named(Able, "One"), Named(Able, "Two")},
     BakerLine,
     "Checking Record Number:  3",
     "Putting 1 records in DELETED.DTA",
     "GOLF.DAT now contains 2 records",
     " 2 records have been sorted and indexed"},
    {"TwoRecordsUnderOneKeyOneMarked",
     {Marked(Named(Able, "One")), Named(Able, "Two")},
     {Named(Able, "Two")},
     "\"ABLE\",\"01-02-26\",\"Able\",\"One\",\"*\",17,90,72" + Unplayed(19) + "\r\n",
     "Checking Record Number:  2",
     "Putting 1 records in DELETED.DTA",
     "GOLF.DAT now contains 1 records",
     " 1 records have been sorted and indexed"},
};

class PurgeCaseTest : public FilterDataTest, public testing::WithParamInterface<PurgeCase> {};

TEST_P(PurgeCaseTest, KeepsMovesAndCountsEachRecordOnce) {
  const PurgeCase& c = GetParam();
  S.Seed(c.Seed);
  // No key is queued for the closing wait, so Run gives false with the purge done and its rows
  // still on the screen.
  Queue(S.Device, {keys::Enter});
  ASSERT_FALSE(Run());

  EXPECT_EQ(S.DataBytes(), DataFileBytes(c.Kept));
  // DELETED.DTA is made even when nobody is marked, and then it is empty.
  ASSERT_TRUE(fs::exists("DELETED.DTA"));
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), c.Deleted);
  EXPECT_EQ(Message(6), c.Checking);
  EXPECT_EQ(Message(8), c.Putting);
  EXPECT_EQ(Message(10), c.Contains);
  EXPECT_EQ(Message(16), c.Indexed);
  EXPECT_EQ(S.State.Store.RecordCount, static_cast<int16_t>(c.Kept.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PurgeCaseTest, testing::ValuesIn(PurgeCases),
                         [](const auto& info) { return info.param.Name; });

// The kept records go out in batches of 64: a club of more than one batch keeps every one, each
// batch after the one before.
TEST_F(FilterDataTest, AClubOfMoreThanOneBatchKeepsEveryGolferInOrder) {
  // The 149 kept records make batches of 64, 64 and 21, so both a full batch after another and a
  // part batch at the end are covered. The marked golfer, the 50th, lies within the first batch;
  // those after it each move up one record.
  std::vector<GolferRecord> club = NumberedGolfers(150);
  club[49] = Marked(club[49]);
  S.Seed(club);
  Queue(S.Device, {keys::Enter});
  ASSERT_FALSE(Run());

  std::vector<GolferRecord> kept = NumberedGolfers(150);
  kept.erase(kept.begin() + 49);
  EXPECT_EQ(S.DataBytes(), DataFileBytes(kept));
  const std::string deleted = Text(FileBytes("DELETED.DTA"));
  EXPECT_EQ(deleted.rfind("\"G10050\",", 0), 0u) << deleted;
  EXPECT_EQ(std::count(deleted.begin(), deleted.end(), '\n'), 1);
  EXPECT_EQ(Message(10), "GOLF.DAT now contains 149 records");
}

// The terminal is sent the progress at most about 30 times a second, each time with the values
// of that moment; the index message and the key wait show the screen as ever. Here the clock
// goes 5 ms forward at each reading, once as the purge starts and once a golfer.
TEST_F(FilterDataTest, TheProgressIsShownAtMostAboutThirtyTimesASecond) {
  std::vector<GolferRecord> golfers = NumberedGolfers(40);
  // Golfers 1, 4, 7 and so on to 40 are marked, 14 of them, which leaves 26. Among the first n
  // there are (n + 2) / 3 marked ones: 3 at golfer 7, 5 at golfer 14.
  for (size_t n = 0; n < golfers.size(); n += 3) golfers[n] = Marked(golfers[n]);
  S.Seed(golfers);
  // Golfer n is reached at 5n ms. At 30 times a second the gap is about 33 ms, so golfer 6 at 30
  // ms comes too early and golfer 7 at 35 ms is shown, then each seventh up to 35; golfer 42 would
  // be next, but there are only 40.
  S.Device.SteadyStep = std::chrono::milliseconds(5);
  Queue(S.Device, {keys::Enter, " "});
  ASSERT_TRUE(Run());

  // The keys were waiting, so the key waits showed nothing: the screens shown are the golfers
  // after 35, 70, 105, 140 and 175 ms and the index message.
  ASSERT_EQ(S.Device.Shown.size(), 6u);
  for (int shown = 0; shown < 5; ++shown) {
    const int golfer = 7 * (shown + 1);
    const ScreenModel& screen = S.Device.Shown[size_t(shown)];
    EXPECT_EQ(TrimTrailingBlanks(TextAt(screen, 6, 20, 75)),
              "Checking Record Number:  " + std::to_string(golfer));
    EXPECT_EQ(TrimTrailingBlanks(TextAt(screen, 8, 20, 75)),
              "Putting " + std::to_string((golfer + 2) / 3) + " records in DELETED.DTA");
    EXPECT_EQ(TrimTrailingBlanks(TextAt(screen, 10, 20, 75)), "");
  }
  EXPECT_EQ(TextAt(S.Device.Shown[5], 16, 18, 62), "Sorting by Key Name and building the index...");
  // The index message brings the rows up to date: golfers 36 to 40 had no screen of their own, yet
  // 40 stands here.
  EXPECT_EQ(TrimTrailingBlanks(TextAt(S.Device.Shown[5], 6, 20, 75)),
            "Checking Record Number:  40");
  EXPECT_EQ(TrimTrailingBlanks(TextAt(S.Device.Shown[5], 10, 20, 75)),
            "GOLF.DAT now contains 26 records");
  EXPECT_EQ(Message(16), " 26 records have been sorted and indexed");
}

// A backup of the same size copied over GOLF.DAT while the warning waits: its keys are not the
// index's, and the purge copies nothing of it.
TEST_F(FilterDataTest, APurgeOfAFileChangedBehindGolfWritesNothing) {
  S.Seed({Marked(Able), Baker});
  const std::vector<uint8_t> backup = DataFileBytes({Cole, Dunn});
  S.Device.AtKeyWait = [&] {
    if (S.Device.AtKeyWait == nullptr) return;
    WriteBytes("GOLF.DAT", backup);
    // Until the file's change time has moved from the one golf noted.
    struct stat info {};
    // The time is in nanoseconds, yet a file system may step it more coarsely, so a write soon
    // after the seeding can leave the same value as KnownChange. Writing again after each
    // millisecond moves it sooner or later; without this the result would depend on timing.
    while (stat("GOLF.DAT", &info) == 0 &&
           int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec ==
               S.State.Files.Open.at(DataFileNumber).KnownChange) {
      usleep(1000);
      WriteBytes("GOLF.DAT", backup);
    }
    S.Device.AtKeyWait = nullptr;
  };
  Queue(S.Device, {"", keys::Enter});  // a wait at the warning, then the purge
  try {
    Run();
    ADD_FAILURE() << "purged";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.Message, "GOLF.DAT was changed by another program");
    EXPECT_EQ(failure.Place, "in FilterData GOLF.DAT");
  }
  // The other program's file stays byte for byte, and none of the three files checked below is
  // left beside it.
  EXPECT_EQ(S.DataBytes(), backup);
  EXPECT_FALSE(fs::exists("DELETED.DTA"));
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
}

// A purge that fails on its way leaves the rows of the golfers it reached, as its report follows
// on below them: here the index's second position names a record the file does not hold.
TEST_F(FilterDataTest, AFailedPurgeLeavesTheRowsItReachedForItsReport) {
  S.Seed({Marked(Able), Baker, Cole});
  // Position 1 is Able, marked and so already counted as 1 on row 8. Position 2 is Baker, whose
  // entry now points past the three records. The purge fails there, after row 6 has gone to 2 and
  // before there is a count for row 10.
  S.State.Store.KeyIndex[2].RecordNumber = 99;
  Queue(S.Device, {keys::Enter});
  EXPECT_THROW(Run(), Failure);
  EXPECT_EQ(Message(6), "Checking Record Number:  2");
  EXPECT_EQ(Message(8), "Putting 1 records in DELETED.DTA");
  EXPECT_EQ(Message(10), "");
  EXPECT_EQ(S.Con.Model.CursorRow, 7);  // after the row drawn last
  EXPECT_EQ(S.Con.Model.CursorColumn, 1);
}

// The count kept is said once the new file and the purged lines are on the disk: a disk that
// fails on the way leaves the old count standing, and row 10 does not say otherwise.
TEST_F(FilterDataTest, ACountKeptIsNotShownBeforeItIsWritten) {
  struct Case {
    const char* What;
    FileCallKind Kind;
    int Error;
    const char* Message;
  };
  for (const Case& c : {Case{"disk full", FileCallKind::Write, ENOSPC, "Disk full"},
                        Case{"sync fails", FileCallKind::Sync, EIO, "Device I/O error"}}) {
    Scenario s;
    s.Seed({Marked(Able), Baker, Cole});
    const std::vector<uint8_t> before = s.DataBytes();
    Queue(s.Device, {keys::Enter});
    ResetFileHooks();
    // Set after the seeding, whose own writes could otherwise use up the fault. The next write, or
    // the next sync, is then one that the purge makes.
    FailNextCall(c.Kind, c.Error);
    try {
      s.Run(FilterData);
      ADD_FAILURE() << c.What << ": the purge went through";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Message, c.Message) << c.What;
    }
    // The hooks are shared between scenarios, so they are put back before the checks read the
    // files and before the next case seeds.
    ResetFileHooks();
    EXPECT_EQ(TrimTrailingBlanks(TextAt(s.Con.Model, 8, 20, 75)),
              "Putting 1 records in DELETED.DTA")
        << c.What;
    EXPECT_EQ(TrimTrailingBlanks(TextAt(s.Con.Model, 10, 20, 75)), "") << c.What;
    EXPECT_EQ(s.DataBytes(), before) << c.What;
  }
}

TEST_F(FilterDataTest, ASecondPurgeFindsNothingAndKeepsTheFirstOnesLines) {
  S.Seed({Baker, Marked(Able)});
  for (int purge = 0; purge < 2; ++purge) {
    Queue(S.Device, {keys::Enter, " "});
    ASSERT_TRUE(Run());
  }
  EXPECT_EQ(Message(8), "Putting 0 records in DELETED.DTA");
  EXPECT_EQ(S.DataBytes(), DataFileBytes({Baker}));
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), AbleLine);
}

TEST_F(FilterDataTest, ABackupIsLeftAloneAndALeftoverWorkingFileDiscarded) {
  S.Seed({Marked(Able), Cole, Baker});
  WriteBytes("GOLF.BAK", {'o', 'l', 'd'});
  // Four records, longer than the two of the new file: were the leftover written over without
  // being emptied, two Dunns would remain at the end of GOLF.DAT.
  WriteBytes("GOLFFILT.DAT", DataFileBytes({Dunn, Dunn, Dunn, Dunn}));
  WriteBytes("DELETED.DTA", {'e', 'a', 'r', 'l', 'i', 'e', 'r', '\r', '\n'});
  Queue(S.Device, {keys::Enter, " "});
  ASSERT_TRUE(Run());

  EXPECT_EQ(S.DataBytes(), DataFileBytes({Baker, Cole}));
  EXPECT_EQ(FileBytes("GOLF.BAK"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), "earlier\r\n" + AbleLine);
}

}  // namespace

namespace {

// What an interrupted purge left of DELETED.DTA: the next purge's lines start on lines of their
// own, and nothing already there changes.
TEST_F(FilterDataTest, ALineCutShortIsEndedBeforeTheNextLines) {
  const std::string cut = "\"ABLE\",\"01-02-";
  for (const std::string& before : {cut, "earlier\r\n" + cut, std::string("earlier\n")}) {
    SCOPED_TRACE(before);
    // Able was purged in the pass before, so the golfers are seeded again, and the line below
    // replaces that pass's DELETED.DTA.
    S.Seed({Marked(Able), Baker});
    WriteBytes("DELETED.DTA", std::vector<uint8_t>(before.begin(), before.end()));
    Queue(S.Device, {keys::Enter, " "});
    ASSERT_TRUE(Run());
    // A line feed as the last byte is enough to count as ended. After the cut line a CR LF goes in
    // first; after the text that ends in a bare line feed nothing is added, and that ending is not
    // changed to CR LF.
    const bool ended = before.back() == '\n';
    EXPECT_EQ(Text(FileBytes("DELETED.DTA")), before + (ended ? "" : "\r\n") + AbleLine);
  }
}

}  // namespace
