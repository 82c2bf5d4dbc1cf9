// The data file through the built program: what is refused at start-up, a file-size limit, a
// data file that goes away while golf runs, a rewrite cut off by a crash, and a journal that
// does not belong to the data file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "harness/golf_run.h"
#include "purge/purge_journal.h"
#include "records/golfer_record.h"
#include "records/journal.h"

namespace fs = std::filesystem;

namespace {

// From the menu through the add form, storing one golfer.
void AddGolfer(Terminal& term, const std::string& key) {
  ASSERT_TRUE(WaitForMenu(term)) << term.Screen();
  term.Send("1");
  ASSERT_TRUE(term.WaitForText(2, 23, "       A D D    R E C O R D S       ")) << term.Screen();
  term.Send(" ");
  for (auto [row, col, prompt, entry] : std::vector<std::tuple<int, int, std::string, std::string>>{
           {5, 7, " (1)    Key Name: ", key},
           {5, 55, " (2) Date: ", "12-01-26"},
           {6, 7, " (3)   Last Name: ", "Jones"},
           {6, 40, " (4) First Name: ", "Tom"},
           {8, 7, "How many scores to Enter?: ", "1"},
           {9, 7, "Score 1 :", "90"},
           {9, 22, "Course Rating:", "72"}}) {
    ASSERT_TRUE(term.WaitForText(row, col, prompt)) << term.Screen();
    term.Send(KeyScript().Line(entry));
  }
  ASSERT_TRUE(term.WaitForText(23, 17, "Is this correct and ready to put in file?  (Y/N)"))
      << term.Screen();
  term.Send("y");
}

// The failure report is shown, a key ends the program with status 1 and the terminal is back.
void ExpectReport(Terminal& term, const std::string& line) {
  EXPECT_TRUE(term.WaitForTextAnywhere(line)) << term.Screen();
  ASSERT_TRUE(term.WaitForTextAnywhere("Hit any key to return to system")) << term.Screen();
  term.Send(" ");
  ExitStatus status = term.WaitForExit();
  EXPECT_TRUE(status.Exited) << "signal " << status.Signal;
  EXPECT_EQ(status.Code, 1);
  EXPECT_FALSE(term.AltScreen());
}

TEST(DataSafety, AFileSizeLimitIsAFullDiskAndTheFileIsLeftAsItWas) {
  const std::string bytes = ClubFile(5);  // past the limit already
  TerminalOptions options = WithGolfDat(bytes);
  options.Command = {"/bin/sh", "-c", "ulimit -f 1 && exec " + GolfBinary()};
  Terminal term(options);
  ASSERT_NO_FATAL_FAILURE(AddGolfer(term, "LIMITED"));
  ExpectReport(term, "Disk full while writing GOLF.DAT");
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), bytes);
}

TEST(DataSafety, ADataFileRemovedWhileGolfRunsIsReportedNotStored) {
  Terminal term(WithGolfDat(ClubFile(2)));
  ASSERT_TRUE(WaitForMenuCount(term, 2)) << term.Screen();
  fs::remove(term.FilePath("GOLF.DAT"));
  ASSERT_NO_FATAL_FAILURE(AddGolfer(term, "NOWHERE"));
  ExpectReport(term, "File removed or replaced while writing GOLF.DAT");
  EXPECT_FALSE(fs::exists(term.FilePath("GOLF.DAT")));
}

// A backup put back by a rename while golf is at its menu (cp, then mv over GOLF.DAT, as rsync or
// a restore does): golf's next write stores nothing, in neither file, and ends the run.
TEST(DataSafety, ADataFileRenamedOverWhileGolfRunsIsNeverWrittenNorWrittenOver) {
  Terminal term(WithGolfDat(ClubFile(2)));
  ASSERT_TRUE(WaitForMenuCount(term, 2)) << term.Screen();
  const std::string backup = ClubFile(3);
  {
    std::ofstream out(term.FilePath("x.tmp"), std::ios::binary);
    out << backup;
  }
  fs::rename(term.FilePath("x.tmp"), term.FilePath("GOLF.DAT"));
  ASSERT_NO_FATAL_FAILURE(AddGolfer(term, "RESTORED"));
  ExpectReport(term, "GOLF.DAT was replaced by another program while writing GOLF.DAT");
  EXPECT_EQ(ReadFileBytes(term.FilePath("GOLF.DAT")), backup);
}

TEST(DataSafety, AFileThatIsNotAnOrdinaryFileOfThisFolderIsRefusedBeforeTheTerminal) {
  struct Case {
    const char* What;
    void (*Make)(const std::string& folder);
    std::string Refusal;
  };
  const std::vector<Case> cases = {
      {"link", [](const std::string& f) { fs::create_symlink(f + "/ELSEWHERE", f + "/GOLF.DAT"); },
       "golf: GOLF.DAT is a symbolic link, not an ordinary file of this folder."},
      {"fifo", [](const std::string& f) { mkfifo((f + "/GOLF.DAT").c_str(), 0666); },
       "golf: GOLF.DAT is a FIFO, not an ordinary file of this folder."},
      {"hard link",
       [](const std::string& f) { fs::create_hard_link(f + "/ELSEWHERE", f + "/GOLF.DAT"); },
       "golf: GOLF.DAT has 2 links;"},
  };
  for (const Case& c : cases) {
    std::string folder = MakeTempFolder();
    WriteFileBytes(folder + "/ELSEWHERE", ClubFile(1));
    c.Make(folder);
    PipeRun run = RunWithPipes({GolfBinary()}, folder);
    EXPECT_TRUE(run.Status.Exited) << c.What;
    EXPECT_EQ(run.Status.Code, 1) << c.What;
    EXPECT_EQ(run.Err.rfind(c.Refusal, 0), 0u) << c.What << ": " << run.Err;
    EXPECT_EQ(run.Out, "") << c.What;
    EXPECT_EQ(ReadFileBytes(folder + "/ELSEWHERE"), ClubFile(1)) << c.What;
    RemoveFolder(folder);
  }
}

RecordBytes RecordOf(const std::string& file, int number) {
  RecordBytes record;
  std::copy_n(file.begin() + (number - 1) * 212, 212, record.begin());
  return record;
}

TEST(DataSafety, ARewriteCutOffByACrashIsRolledBackAtTheNextStart) {
  const std::string bytes = ClubFile(3);
  const RecordBytes old = RecordOf(bytes, 2);
  const RecordBytes other = RecordOf(ClubFile(9), 9);
  // Record 2 half written over with another golfer when the crash came.
  std::string torn = bytes;
  std::copy_n(other.begin(), 100, torn.begin() + 212);
  std::string finished = bytes;
  std::copy(other.begin(), other.end(), finished.begin() + 212);
  struct Case {
    const char* What;
    std::string OnDisk;
    JournalEntry Entry;
  };
  for (const Case& c : std::vector<Case>{
           {"cut within the record", torn, JournalEntry{2, old, other}},
           {"written whole, the journal not yet removed", finished, JournalEntry{2, old, other}},
           // Written by the earlier version, which kept the old image alone.
           {"earlier format", torn, JournalEntry{2, old}}}) {
    JournalBytes journal = EncodeJournal(c.Entry);
    std::string folder = MakeTempFolder();
    WriteFileBytes(folder + "/GOLF.DAT", c.OnDisk);
    WriteFileBytes(folder + "/GOLF.JNL", std::string(journal.begin(), journal.end()));
    TerminalOptions options;
    options.Folder = folder;
    {
      Terminal term(options);
      ASSERT_TRUE(WaitForMenuCount(term, 3)) << c.What << term.Screen();
      EXPECT_EQ(ReadFileBytes(folder + "/GOLF.DAT"), bytes) << c.What;
      EXPECT_FALSE(fs::exists(folder + "/GOLF.JNL")) << c.What;
      EXPECT_FALSE(fs::exists(folder + "/GOLF.JNL.STALE")) << c.What;
      term.Send(KeyScript{keys::Esc});
      EXPECT_EQ(term.WaitForExit().Code, 0) << c.What;
    }
    RemoveFolder(folder);
  }
}

TEST(DataSafety, AJournalLeftFromAnotherFileIsKeptAsideAndGolfDatLeftAsItIs) {
  // A rewrite of record 2 was cut off, then last week's backup was put back over GOLF.DAT: its
  // record 2 is neither the journal's old image nor its new one.
  const std::string backup = ClubFile(3);
  const RecordBytes old = RecordOf(ClubFile(9), 8);
  const RecordBytes written = RecordOf(ClubFile(9), 9);
  JournalBytes journal = EncodeJournal(JournalEntry{2, old, written});
  const std::string journalBytes(journal.begin(), journal.end());

  std::string folder = MakeTempFolder();
  WriteFileBytes(folder + "/GOLF.DAT", backup);
  WriteFileBytes(folder + "/GOLF.JNL", journalBytes);
  TerminalOptions options;
  options.Folder = folder;
  options.Command = {"/bin/sh", "-c", "exec " + GolfBinary() + " 2> STDERR.TXT"};
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
    // Said before the screen is taken, so that it is there to read once golf has ended.
    EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"),
              "golf: GOLF.JNL does not belong to GOLF.DAT as it is now (the file was replaced or "
              "changed since the journal was written); GOLF.DAT was left as it is and the "
              "journal kept as GOLF.JNL.STALE.\n");
    EXPECT_EQ(ReadFileBytes(folder + "/GOLF.DAT"), backup);
    EXPECT_FALSE(fs::exists(folder + "/GOLF.JNL"));
    EXPECT_EQ(ReadFileBytes(folder + "/GOLF.JNL.STALE"), journalBytes);
    term.Send(KeyScript{keys::Esc});
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  // The next start finds nothing to say.
  {
    Terminal term(options);
    ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
    EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"), "");
    term.Send(KeyScript{keys::Esc});
    EXPECT_EQ(term.WaitForExit().Code, 0);
  }
  EXPECT_EQ(ReadFileBytes(folder + "/GOLF.DAT"), backup);
  EXPECT_EQ(ReadFileBytes(folder + "/GOLF.JNL.STALE"), journalBytes);
  RemoveFolder(folder);
}

TEST(DataSafety, APurgeJournalOfAnotherDeletedFileIsKeptAsideAndSaid) {
  // A purge was cut before its rename, then DELETED.DTA was put back from a backup: the journal's
  // length belongs to the file that is gone.
  std::string folder = MakeTempFolder();
  const std::string cut = "\"EARLIER\"\r\n\"ABLE\",\"*\"\r\n";
  WriteFileBytes(folder + "/GOLF.DAT", ClubFile(3));
  WriteFileBytes(folder + "/DELETED.DTA", cut);
  WriteFileBytes(folder + "/GOLFFILT.DAT", "");
  PurgeJournal journal;
  journal.Deleted = *FactsOfFile(folder + "/DELETED.DTA");
  journal.DeletedLength = 11;
  journal.Appended.assign(cut.begin() + 11, cut.end());
  journal.Filtered = *FactsOfFile(folder + "/GOLFFILT.DAT");
  std::vector<uint8_t> bytes = EncodePurgeJournal(journal);
  const std::string journalBytes(bytes.begin(), bytes.end());
  WriteFileBytes(folder + "/GOLFFILT.JNL", journalBytes);
  const std::string backup = "\"FROM\"\r\n\"THE\"\r\n\"BACKUP\"\r\n";
  WriteFileBytes(folder + "/BACKUP.DTA", backup);
  fs::rename(folder + "/BACKUP.DTA", folder + "/DELETED.DTA");

  TerminalOptions options;
  options.Folder = folder;
  options.Command = {"/bin/sh", "-c", "exec " + GolfBinary() + " 2> STDERR.TXT"};
  Terminal term(options);
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"),
            "golf: GOLFFILT.JNL does not belong to DELETED.DTA and GOLFFILT.DAT as they are now (a "
            "file was replaced or changed since the purge was cut short); they were left as they "
            "are and the journal kept as GOLFFILT.JNL.STALE.\n");
  EXPECT_EQ(ReadFileBytes(folder + "/DELETED.DTA"), backup);
  EXPECT_FALSE(fs::exists(folder + "/GOLFFILT.JNL"));
  EXPECT_EQ(ReadFileBytes(folder + "/GOLFFILT.JNL.STALE"), journalBytes);
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
  RemoveFolder(folder);
}

// A power cut during Add on a file system that kept the new size without the data: the next
// start cuts the record of zero bytes off, says so before the screen is drawn, and counts three.
TEST(DataSafety, AnUnfinishedAppendIsCutAtTheNextStartAndSaid) {
  std::string folder = MakeTempFolder();
  const std::string club = ClubFile(3);
  WriteFileBytes(folder + "/GOLF.DAT", club + std::string(GolferRecordLength, '\0'));
  TerminalOptions options;
  options.Folder = folder;
  options.Command = {"/bin/sh", "-c", "exec " + GolfBinary() + " 2> STDERR.TXT"};
  Terminal term(options);
  ASSERT_TRUE(WaitForMenuCount(term, 3)) << term.Screen();
  EXPECT_EQ(ReadFileBytes(folder + "/STDERR.TXT"),
            "golf: the end of GOLF.DAT was an unfinished append (a record of zero bytes only, left "
            "by a crash or a power failure while a record was added; no program had said it was "
            "stored): it was cut off, and GOLF.DAT holds 3 records.\n");
  EXPECT_EQ(ReadFileBytes(folder + "/GOLF.DAT"), club);
  term.Send(KeyScript{keys::Esc});
  EXPECT_EQ(term.WaitForExit().Code, 0);
  RemoveFolder(folder);
}

}  // namespace
