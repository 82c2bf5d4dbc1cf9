// The purge's journal ties the clean-up after a purge cut before its rename to the DELETED.DTA
// and GOLFFILT.DAT that purge left: any other file under those names is left alone and the
// journal kept aside.

#include "purge/purge_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "records/checksum.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// 42 bytes in two whole lines. That length is where an undo has to cut the file back to.
const std::string Earlier = "\"EARLIER\",\"01-02-26\"\r\n\"OLDER\",\"02-03-26\"\r\n";
// The lines as handed to the purge, without line ends; PurgedLines is the same text as it lands in
// the file, 30 bytes.
const std::vector<std::string> Purged = {"\"ABLE\",\"*\",17", "\"DUNN\",\"*\",27"};
const std::string PurgedLines = "\"ABLE\",\"*\",17\r\n\"DUNN\",\"*\",27\r\n";

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string Text(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Reads the whole file and writes it back longer. WriteBytes keeps the inode of a file that
// exists, so a journal that names the file by its inode still matches it afterwards.
void Append(const std::string& name, const std::string& text) {
  std::vector<uint8_t> bytes = FileBytes(name);
  bytes.insert(bytes.end(), text.begin(), text.end());
  WriteBytes(name, bytes);
}

// What a purge leaves when it is cut just before its rename: the journal written, GOLFFILT.DAT
// made, its lines appended to a DELETED.DTA that held before. Gives what it appended.
std::string CutPurge(const std::string& before) {
  // The file must hold its old content before the journal is made, because the journal records its
  // length and a checksum of its end.
  WriteBytes("DELETED.DTA", Bytes(before));
  FileTable files;
  OpenAppendFile(files, "DELETED.DTA", 3);
  OpenPurgeJournal(files);
  OpenRecordFile(files, "GOLFFILT.DAT", 2, 212);
  // 3 and 2 are the numbers the two files were opened under just above. Both must be open by now,
  // as the journal takes their identity from the table.
  const PurgeJournal journal = JournalForPurge(files, 3, 2, Purged);
  WritePurgeJournal(files, journal);
  // Closed before the lines are added by name, and before a test starts the recovery with a file
  // table of its own.
  CloseAllFiles(files);
  // Taken from the journal and not from PurgedLines: when the old content lacks its last line end,
  // the purge's bytes begin with one.
  const std::string appended = Text(journal.Appended);
  Append("DELETED.DTA", appended);
  return appended;
}

struct PurgeJournalTest : testing::Test {
  TempFolder Folder;
  FileTable Files;
  // Runs before the members are destroyed, so no file is still open when the folder goes.
  ~PurgeJournalTest() override { CloseAllFiles(Files); }
};

// RecoverPurge gives no notice when it has undone the purge, otherwise the text for the user. Each
// case makes a cut purge, changes the folder as Meanwhile says, and checks that the outcome is one
// or the other, never a mixture.
TEST_F(PurgeJournalTest, TheCutPurgeIsUndoneOnlyInTheFilesItLeft) {
  // For files that are not the ones the journal describes: another inode, a file now too short, or
  // other bytes where the old content ended.
  const std::string stale =
      "GOLFFILT.JNL does not belong to DELETED.DTA and GOLFFILT.DAT as they are now (a file was "
      "replaced or changed since the purge was cut short); they were left as they are and the "
      "journal kept as GOLFFILT.JNL.STALE.";
  const std::string linked =
      "DELETED.DTA has more than one name, and golf cuts back only a file of one name; it was left "
      "as it is and the purge's journal kept as GOLFFILT.JNL.STALE.";
  // For the right file with its old content in place, but followed by something other than the
  // purge's own bytes.
  const std::string changed =
      "DELETED.DTA holds other lines after those it held before the purge that was cut short (a "
      "copy put back over it since?); it was left as it is and the purge's journal kept as "
      "GOLFFILT.JNL.STALE.";
  std::string later;
  for (int i = 0; i < 29; ++i) later += "\"L" + std::to_string(i) + "\",\"*\",20\r\n";
  std::string fiveHundred;
  // Used with an empty file before the purge. With a length of 0 there is no old content to
  // compare, so only the purge's own bytes can show that these lines are foreign.
  for (int i = 0; i < 500; ++i) fiveHundred += "\"G" + std::to_string(i) + "\",\"01-01-26\"\r\n";
  struct Case {
    const char* What;
    std::string Before;               // DELETED.DTA before the purge
    std::function<void()> Meanwhile;  // what happens before the next start
    // Empty when the purge is to be undone without a word.
    std::optional<std::string> Notice;
  };
  // With Earlier, the first 42 bytes must be as they were, and what follows must be the purge's
  // lines or a part that a cut could leave. Size alone is not enough: the one other line adds 13
  // bytes, fewer than the purge's 30, and is still refused.
  for (const Case& c : std::vector<Case>{
           {"as the purge left them", Earlier, [] {}, std::nullopt},
           {"a DELETED.DTA made by the purge", "", [] {}, std::nullopt},
           {"a last line without its end, given one by the purge", "\"HALF\",\"0", [] {},
            std::nullopt},
           {"a backup put back as another file", Earlier,
            [] {
              // The new file may be given the inode number just freed. Its 51 bytes also differ
              // from the old ones within the first 42, so it is refused either way.
              fs::remove("DELETED.DTA");
              WriteBytes("DELETED.DTA", Bytes("\"OTHER\"\r\n\"FILE\"\r\n\"MORE\"\r\n\"LINES\"\r\n"
                                              "\"STILL\"\r\n\"MORE\"\r\n"));
            },
            stale},
           {"a backup copied over it (the same inode)", Earlier,
            [] { WriteBytes("DELETED.DTA", Bytes("\"BACKUP\",\"11-11-25\"\r\n" + PurgedLines)); },
            stale},
           {"500 lines copied over one the purge made", "",
            [&] { WriteBytes("DELETED.DTA", Bytes(fiveHundred)); }, changed},
           // Copied over it (the same inode) from a copy that begins as the file did before.
           {"a copy holding more lines after the old ones", Earlier,
            [&] { WriteBytes("DELETED.DTA", Bytes(Earlier + later)); }, changed},
           {"a copy holding one other line after the old ones", Earlier,
            [&] { WriteBytes("DELETED.DTA", Bytes(Earlier + "\"OTHER\",\"*\"\r\n")); }, changed},
           {"the purge's lines and more after them", Earlier, [&] { Append("DELETED.DTA", later); },
            changed},
           // What a cut or a power cut leaves of the append.
           {"half the purge's lines", Earlier,
            [] { WriteBytes("DELETED.DTA", Bytes(Earlier + PurgedLines.substr(0, 20))); },
            std::nullopt},
           {"the size kept without the data", Earlier,
            [] {
              // Five bytes of the purge and 25 zeros, the full length. Zeros after a true
              // beginning count as data that never reached the disk, so the file is still cut
              // back.
              WriteBytes("DELETED.DTA", Bytes(Earlier + PurgedLines.substr(0, 5) +
                                              std::string(PurgedLines.size() - 5, '\0')));
            },
            std::nullopt},
           {"cut shorter than before the purge", Earlier,
            [] { WriteBytes("DELETED.DTA", Bytes("\"EARLIER\"\r\n")); }, stale},
           {"a second name elsewhere", Earlier,
            [] {
              fs::create_directory("elsewhere");
              // Both names now lead to the same data, so cutting DELETED.DTA would shorten the
              // other one too.
              fs::create_hard_link("DELETED.DTA", "elsewhere/KEEP.TXT");
            },
            linked},
           {"another GOLFFILT.DAT", Earlier,
            [] {
              WriteBytes("OTHER.DAT", {});  // made while the first is there: another inode
              fs::rename("OTHER.DAT", "GOLFFILT.DAT");
            },
            stale}}) {
    SCOPED_TRACE(c.What);
    CutPurge(c.Before);
    c.Meanwhile();
    // Read after Meanwhile and before the recovery, so the checks below compare with what the
    // recovery found.
    const std::vector<uint8_t> deleted = FileBytes("DELETED.DTA");
    const std::vector<uint8_t> journal = FileBytes("GOLFFILT.JNL");
    EXPECT_EQ(RecoverPurge(Files), c.Notice);
    // The recovery closes every file it opened, whichever way it ends.
    EXPECT_TRUE(Files.Open.empty());
    // Gone in both outcomes, removed or renamed to the .STALE name, so the next start does not
    // meet it again.
    EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
    if (!c.Notice) {
      // Exactly the old bytes. For the half line this means that the line end the purge put before
      // its own lines is taken away too.
      EXPECT_EQ(Text(FileBytes("DELETED.DTA")), c.Before);
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
      EXPECT_FALSE(fs::exists("GOLFFILT.JNL.STALE"));
    } else {
      EXPECT_EQ(FileBytes("DELETED.DTA"), deleted);
      EXPECT_TRUE(fs::exists("GOLFFILT.DAT"));
      EXPECT_EQ(FileBytes("GOLFFILT.JNL.STALE"), journal);
    }
    if (fs::exists("elsewhere/KEEP.TXT")) {
      EXPECT_EQ(FileBytes("elsewhere/KEEP.TXT"), deleted);
    }
    // Clears the folder for the next case. Neither call minds a name that is not there.
    fs::remove_all("elsewhere");
    for (const char* name : {"GOLFFILT.DAT", "GOLFFILT.JNL.STALE", "DELETED.DTA"}) fs::remove(name);
  }
}

// A purge that is done, or a journal cut short, leaves nothing to undo: the journal goes.
TEST_F(PurgeJournalTest, AJournalWithNothingToUndoIsRemoved) {
  CutPurge(Earlier);
  // A missing GOLFFILT.DAT is the sign that the purge was completed, so the lines in DELETED.DTA
  // are rightly there and must stay.
  fs::remove("GOLFFILT.DAT");  // renamed over GOLF.DAT
  EXPECT_EQ(RecoverPurge(Files), std::nullopt);
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), Earlier + PurgedLines);
  EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));

  CutPurge(Earlier);
  std::vector<uint8_t> cut = FileBytes("GOLFFILT.JNL");
  // One byte short is enough for the journal to be refused. Its length is then not used to cut
  // anything, and the added lines stay.
  cut.resize(cut.size() - 1);
  WriteBytes("GOLFFILT.JNL", cut);
  EXPECT_EQ(RecoverPurge(Files), std::nullopt);
  EXPECT_EQ(Text(FileBytes("DELETED.DTA")), Earlier + PurgedLines);
  EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
}

// The values are picked to show a slip in the coding: 300 needs two bytes, the checksum has its
// top bit set, and the two files differ in a single number.
TEST_F(PurgeJournalTest, AJournalReadsBackWhatWasWrittenAndADamagedOneIsNone) {
  PurgeJournal journal;
  journal.Deleted = {11, 22, 1, 0, true};
  journal.DeletedLength = 300;
  journal.DeletedTail = 0xDEADBEEF;
  journal.Appended = Bytes("\r\n" + PurgedLines);
  journal.Filtered = {11, 23, 1, 0, true};
  std::vector<uint8_t> bytes = EncodePurgeJournal(journal);
  std::optional<PurgeJournal> read = DecodePurgeJournal(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->Deleted.SameFile(journal.Deleted));
  EXPECT_TRUE(read->Filtered.SameFile(journal.Filtered));
  EXPECT_EQ(read->DeletedLength, 300);
  EXPECT_EQ(read->DeletedTail, 0xDEADBEEF);
  EXPECT_EQ(read->Appended, journal.Appended);
  EXPECT_EQ(read->Form, PurgeJournalForm::Current);
  // One bit is turned at places from the first byte to the last, and each change must make the
  // whole journal unreadable. A damaged length taken as true would cut the file at the wrong
  // place.
  for (size_t i : {0ul, 9ul, 20ul, 30ul, 45ul, 57ul, 62ul, 66ul, 70ul, bytes.size() - 1}) {
    std::vector<uint8_t> damaged = bytes;
    damaged[i] ^= 0x10;
    EXPECT_FALSE(DecodePurgeJournal(damaged).has_value()) << "byte " << i;
  }
  // Short by one byte, by the 32 bytes of the appended text, and by all but one byte.
  for (size_t cut : {1ul, journal.Appended.size(), bytes.size() - 1}) {
    EXPECT_FALSE(DecodePurgeJournal({bytes.begin(), bytes.end() - long(cut)}).has_value()) << cut;
  }
}

// The journal golf wrote before it kept the purge's bytes: "GOLFPRG2", the length, the tail's
// checksum and the most the purge could append. It is read and undone as that version did,
// within its bound; past it the file is left as it is.
TEST_F(PurgeJournalTest, TheBoundedFormIsUndoneWithinItsMost) {
  // Stores the lowest byte first: 300 in 8 bytes becomes 2C 01 and six zeros.
  auto put = [](std::vector<uint8_t>& bytes, size_t at, uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
  };
  for (bool pastMost : {false, true}) {
    SCOPED_TRACE(pastMost ? "past its most" : "within its most");
    WriteBytes("DELETED.DTA", Bytes(Earlier));
    WriteBytes("GOLFFILT.DAT", {});
    // Taken from the real files on each pass, since they are made anew and their inodes may
    // change.
    const FileFacts deleted = *FactsOfFile("DELETED.DTA");
    const FileFacts filtered = *FactsOfFile("GOLFFILT.DAT");
    std::vector<uint8_t> bounded = Bytes("GOLFPRG2");
    // 64 bytes in all, the added ones zero: the mark, then device and inode of DELETED.DTA, its
    // length, the most it may reach, device and inode of GOLFFILT.DAT, and two checksums.
    bounded.resize(64);
    put(bounded, 8, deleted.Device, 8);
    put(bounded, 16, deleted.Inode, 8);
    put(bounded, 24, Earlier.size(), 8);
    // A size of the whole file, not of the added part: 42 + 30 + 2 = 74, the 2 for a line end the
    // purge might have had to add first.
    put(bounded, 32, Earlier.size() + PurgedLines.size() + 2, 8);
    put(bounded, 40, filtered.Device, 8);
    put(bounded, 48, filtered.Inode, 8);
    put(bounded, 56, Crc32(reinterpret_cast<const uint8_t*>(Earlier.data()), Earlier.size()), 4);
    // Has to be the last one put in, as it covers the 60 bytes before it.
    put(bounded, 60, Crc32(bounded.data(), 60), 4);
    WriteBytes("GOLFFILT.JNL", bounded);
    ASSERT_EQ(DecodePurgeJournal(bounded).value_or(PurgeJournal{}).Form, PurgeJournalForm::Bounded);
    // Within the bound the file reaches 72 bytes. The extra line adds 8 and makes 80, past the 74
    // allowed.
    Append("DELETED.DTA", PurgedLines + (pastMost ? "\"MORE\"\r\n" : ""));
    const std::vector<uint8_t> appended = FileBytes("DELETED.DTA");
    std::optional<std::string> notice = RecoverPurge(Files);
    EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
    if (!pastMost) {
      EXPECT_EQ(notice, std::nullopt);
      EXPECT_EQ(Text(FileBytes("DELETED.DTA")), Earlier);
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
    } else {
      EXPECT_NE(notice.value_or("").find("holds other lines"), std::string::npos);
      EXPECT_EQ(FileBytes("DELETED.DTA"), appended);
      EXPECT_EQ(FileBytes("GOLFFILT.JNL.STALE"), bounded);
    }
    for (const char* name : {"GOLFFILT.DAT", "GOLFFILT.JNL.STALE", "DELETED.DTA"}) fs::remove(name);
  }
}

// The earlier format held only the length; it is undone as that version did, but never through
// a second name.
TEST_F(PurgeJournalTest, TheEarlierFormatIsUndoneAsBeforeButNotThroughALink) {
  std::vector<uint8_t> earlier = Bytes("GOLFPRG1");
  // The length and then its complement, which serves as the check: 42 is 2A and seven zeros,
  // followed by D5 and seven FF. Nothing here says which file is meant.
  for (int i = 0; i < 8; ++i) earlier.push_back(uint8_t(uint64_t(Earlier.size()) >> (8 * i)));
  for (int i = 0; i < 8; ++i) earlier.push_back(uint8_t(~uint64_t(Earlier.size()) >> (8 * i)));
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "linked" : "one name");
    WriteBytes("DELETED.DTA", Bytes(Earlier + PurgedLines));
    WriteBytes("GOLFFILT.DAT", {});
    WriteBytes("GOLFFILT.JNL", earlier);
    // The link comes on the second pass, when the first has already used up its journal and
    // GOLFFILT.DAT; the writes above set all three files again.
    if (link) fs::create_hard_link("DELETED.DTA", "KEEP.TXT");
    std::optional<std::string> notice = RecoverPurge(Files);
    EXPECT_FALSE(fs::exists("GOLFFILT.JNL"));
    if (!link) {
      EXPECT_EQ(notice, std::nullopt);
      EXPECT_EQ(Text(FileBytes("DELETED.DTA")), Earlier);
      EXPECT_FALSE(fs::exists("GOLFFILT.DAT"));
    } else {
      EXPECT_NE(notice.value_or("").find("more than one name"), std::string::npos);
      // Read through the other name, which would have lost the purged lines as well if the file
      // had been cut.
      EXPECT_EQ(Text(FileBytes("KEEP.TXT")), Earlier + PurgedLines);
      EXPECT_EQ(FileBytes("GOLFFILT.JNL.STALE"), earlier);
    }
  }
}

}  // namespace
