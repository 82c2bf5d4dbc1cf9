// golf-export reads without a lock, beside a golf that rewrites records in place: every record
// it gives must be one version of it, never half the old and half the new.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "export_fixtures.h"
#include "records/journal.h"
#include "records/program_files.h"
#include "support/file_faults.h"

namespace {

// Record 310 starts 28 bytes before the 64 KiB mark, a 4 KiB sector's start; it is the first of
// the second piece the reader takes (309 records a piece). Record 100 lies inside the first.
constexpr int Spanning = 310;
constexpr off_t SpanningAt = off_t(Spanning - 1) * GolferRecordLength;
constexpr int InFirstPiece = 100;
constexpr off_t InFirstPieceAt = off_t(InFirstPiece - 1) * GolferRecordLength;

struct TwoVersions {
  std::vector<GolferRecord> Club = NumberedGolfers(400);
  std::vector<uint8_t> Old;
  std::vector<uint8_t> New;
  explicit TwoVersions(int record = Spanning) {
    Old = DataFileBytes({Club[record - 1]});
    GolferRecord changed = MakeGolfer("Z CHANGED KEY MADE LONG TO PASS", "12-12-26", "Changed",
                                      "Golfer", {{70, 72}, {71, 72}}, 2);
    New = DataFileBytes({changed});
  }
};

std::string ExportWith(const std::vector<GolferRecord>& club) {
  WriteDataFile("GOLF.DAT", club);
  return Export({"--csv"}).Out;
}

void WriteAt(const std::vector<uint8_t>& bytes, size_t from, size_t to, off_t at) {
  int fd = open("GOLF.DAT", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data() + from, to - from, at + off_t(from)), ssize_t(to - from));
  close(fd);
}

TEST(ExportWhileWritten, ARecordRewrittenDuringARead) {
  TempFolder folder;
  TwoVersions v(InFirstPiece);
  const std::string before = ExportWith(v.Club);
  std::vector<GolferRecord> changed = v.Club;
  changed[InFirstPiece - 1] = DecodeRecord([&] {
    RecordBytes bytes{};
    std::copy(v.New.begin(), v.New.end(), bytes.begin());
    return bytes;
  }());
  const std::string after = ExportWith(changed);
  ASSERT_NE(before, after);

  // golf's write lands in the middle of the first read, which covers the record: the first half
  // before the read, the second half after it, so that the read sees half of each.
  WriteDataFile("GOLF.DAT", v.Club);
  ResetFileHooks();
  bool torn = false;
  FileHooks.BeforeRead = [&](long) {
    if (torn) return;
    WriteAt(v.New, 0, GolferRecordLength / 2, InFirstPieceAt);
  };
  FileHooks.AfterRead = [&](long) {
    if (torn) return;
    torn = true;
    WriteAt(v.New, GolferRecordLength / 2, GolferRecordLength, InFirstPieceAt);
  };
  ExportRun run = Export({"--csv"});
  ResetFileHooks();
  EXPECT_TRUE(torn);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, after);

  // A file that changes at every read is said, never given half changed. Two whole pieces of
  // 309 records: one read a piece.
  WriteDataFile("GOLF.DAT", NumberedGolfers(2 * 309));
  long reads = 0;
  FileHooks.AfterRead = [&](long) {
    const std::vector<uint8_t>& next = ++reads % 2 ? v.New : v.Old;
    WriteAt(next, 0, GolferRecordLength, SpanningAt);
  };
  run = Export({"--csv"});
  ResetFileHooks();
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "golf-export: GOLF.DAT kept changing while it was read (a part of it never read twice "
            "alike): nothing after that part was written; try again\n");
}

// golf stopped (or stalled) in the middle of a rewrite: its journal holds both images, and the
// record reads the same twice, half of each. It is given as it was before the write, as golf's
// next start puts it back; a record the journal's write cannot have left is given as it is.
TEST(ExportWhileWritten, ARecordHalfRewrittenUnderGolfsJournalIsGivenAsBefore) {
  TempFolder folder;
  TwoVersions v;
  const std::string before = ExportWith(v.Club);
  JournalEntry entry;
  entry.RecordNumber = Spanning;
  std::copy(v.Old.begin(), v.Old.end(), entry.OldImage.begin());
  entry.NewImage.emplace();
  std::copy(v.New.begin(), v.New.end(), entry.NewImage->begin());
  const JournalBytes journal = EncodeJournal(entry);
  WriteBytes("GOLF.JNL", journal);
  // The new image's first 28 bytes, before the 4 KiB sector that the rest starts.
  WriteDataFile("GOLF.DAT", v.Club);
  WriteAt(v.New, 0, 28, SpanningAt);
  const std::vector<uint8_t> torn = FileBytes("GOLF.DAT");
  ExportRun run = Export({"--csv"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, before);
  EXPECT_EQ(FileBytes("GOLF.DAT"), torn);  // only read

  // A record that is neither image in any sector: not the journal's write, given as it is.
  std::vector<GolferRecord> other = v.Club;
  other[Spanning - 1] = MakeGolfer("SOMEONE ELSE", "", "Else", "Some");
  const std::string asItIs = ExportWith(other);
  WriteBytes("GOLF.JNL", journal);
  EXPECT_EQ(Export({"--csv"}).Out, asItIs);
}

// Another process rewrites the record spanning the 64 KiB mark without pause, as golf rewrites a
// record, while the file is exported again and again: each export is the file with the one
// version or the other.
TEST(ExportWhileWritten, AWriterRewritingARecordWithoutPause) {
  TempFolder folder;
  TwoVersions v;
  std::vector<GolferRecord> changed = v.Club;
  RecordBytes bytes{};
  std::copy(v.New.begin(), v.New.end(), bytes.begin());
  changed[Spanning - 1] = DecodeRecord(bytes);
  const std::string before = ExportWith(v.Club);
  const std::string after = ExportWith(changed);

  WriteDataFile("GOLF.DAT", v.Club);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // golf's own rewrite: the journal of both images, the record in one call, each synced.
    FileTable files;
    OpenRecordFile(files, "GOLF.DAT", DataFileNumber, GolferRecordLength);
    RecordBytes images[2];
    std::copy(v.New.begin(), v.New.end(), images[0].begin());
    std::copy(v.Old.begin(), v.Old.end(), images[1].begin());
    for (int next = 0;; next = 1 - next) RewriteRecord(files, Spanning, images[next]);
  }
  int mixed = 0;
  int refused = 0;
  constexpr int Exports = 300;
  for (int k = 0; k < Exports; ++k) {
    ExportRun run = Export({"--csv"});
    if (run.Status != 0) {
      ++refused;
      continue;
    }
    if (run.Out != before && run.Out != after) ++mixed;
  }
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(mixed, 0) << "of " << Exports << " exports";
  // Refusals say the file kept changing; they are allowed, not expected.
  std::printf("exports beside a writer: %d, mixed: %d, refused as changing: %d\n", Exports, mixed,
              refused);
}

}  // namespace
