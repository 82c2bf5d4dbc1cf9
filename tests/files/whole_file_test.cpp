/*
 * Checks reading a whole file or stream into memory under a size bound, and the owner that closes
 * a file descriptor. Each file case reads a path under given rules, then compares the problem
 * found and the words made from it. Files are made in a temporary folder declared first in each
 * test, so relative paths resolve there. One test injects a failure through the shared file hooks,
 * which must be reset afterwards.
 */
#include "files/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include "files/owned_fd.h"
#include "support/file_faults.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A stream that never ends: a bound kept only after reading would never return.
struct EndlessBuffer : std::streambuf {
  char Bytes[4096] = {};
  int_type underflow() override {
    setg(Bytes, Bytes, Bytes + sizeof Bytes);
    // Any value but end-of-file means more input; the bytes a bulk read takes come from the
    // zero-filled buffer, not from this 'x'.
    return 'x';
  }
};

TEST(WholeFile, EachProblemHasItsKindAndItsWords) {
  TempFolder folder;
  WriteBytes("club.csv", {'a', 'b'});
  fs::create_directory("folder");
  mkfifo("fifo", 0666);
  fs::create_symlink("club.csv", "link");
  struct Case {
    const char* Path;
    ReadRules Rules;
    ReadProblem Problem;
    std::string Text;
  };
  // In order: the most bytes taken, whether only a regular file will do, and whether a symbolic
  // link is followed.
  const ReadRules any{100, false, true};
  for (const Case& c : std::vector<Case>{
           {"club.csv", any, ReadProblem::None, ""},
           {"missing", any, ReadProblem::Missing, "cannot open missing: No such file or directory"},
           {"folder", any, ReadProblem::Folder, "folder is a folder, not a file"},
           {"folder", {100, true, true}, ReadProblem::NotRegular, "folder is not a regular file"},
           // Opened without waiting for a writer.
           {"fifo", {100, true, true}, ReadProblem::NotRegular, "fifo is not a regular file"},
           {"fifo", any, ReadProblem::None, ""},
           {"link",
            {100, false, false},
            ReadProblem::Link,
            "link is a symbolic link, which is not followed: only a file of its own under that "
            "name is read or written"},
           {"link", any, ReadProblem::None, ""},
       }) {
    WholeFile file = ReadWholeFile(c.Path, c.Rules);
    EXPECT_EQ(file.Problem, c.Problem) << c.Path;
    EXPECT_EQ(ReadProblemText(c.Path, file), c.Text) << c.Path;
  }
  WholeFile whole = ReadWholeFile("club.csv", any);
  EXPECT_EQ(whole.Bytes, "ab");
  EXPECT_EQ(whole.Size, 2);
}

// A failed look at the open file is said as what it is, not taken for a folder.
TEST(WholeFile, AFailedStatIsSaidAsSuch) {
  TempFolder folder;
  WriteBytes("club.csv", {'a'});
  ResetFileHooks();
  // The failure lands on the first hooked call of any kind, which the expected problem shows to be
  // the look at the file, after it was opened.
  FailNextCall(FileCallKind::Any, EIO);
  WholeFile file = ReadWholeFile("club.csv", {100, false, true});
  ResetFileHooks();
  EXPECT_EQ(file.Problem, ReadProblem::CannotLook);
  EXPECT_EQ(ReadProblemText("club.csv", file), "cannot look at club.csv: Input/output error");
}

TEST(WholeFile, TheBoundIsKeptWhileReading) {
  TempFolder folder;
  WriteBytes("exact", std::vector<uint8_t>(70000, 'e'));
  WholeFile exact = ReadWholeFile("exact", {70000, false, true});
  EXPECT_EQ(exact.Problem, ReadProblem::None);
  EXPECT_EQ(exact.Bytes.size(), 70000u);
  // One byte less than the file holds: the read is reported as too large, and the bytes kept stop
  // at 69999.
  WholeFile over = ReadWholeFile("exact", {69999, false, true});
  EXPECT_EQ(over.Problem, ReadProblem::TooLarge);
  EXPECT_EQ(over.Bytes.size(), 69999u);
  // A device that never ends, and a stream that never ends.
  WholeFile zero = ReadWholeFile("/dev/zero", {1u << 20, false, true});
  EXPECT_EQ(zero.Problem, ReadProblem::TooLarge);
  // A device has no length to give, so the size is -1 and the bound can only be kept by counting
  // bytes read.
  EXPECT_EQ(zero.Size, -1);
  EndlessBuffer endless;
  std::istream stream(&endless);
  WholeFile input = ReadWholeStream(stream, 1u << 20);
  EXPECT_EQ(input.Problem, ReadProblem::TooLarge);
  EXPECT_EQ(input.Bytes.size(), size_t(1u << 20));

  std::istringstream small("a,b\n");
  // Four bytes against a bound of four: input that just fills the bound is still accepted.
  WholeFile read = ReadWholeStream(small, 4);
  EXPECT_EQ(read.Problem, ReadProblem::None);
  EXPECT_EQ(read.Bytes, "a,b\n");
}

TEST(OwnedFd, ClosesOnceWhenItsScopeEndsUnlessHandedOver) {
  TempFolder folder;
  WriteBytes("file", {1});
  int kept = -1;
  {
    OwnedFd fd(open("file", O_RDONLY), CloseBy::System);
    OwnedFd moved = std::move(fd);
    // The moved-from owner holds -1, so only the new owner closes the descriptor when the scope
    // ends.
    EXPECT_EQ(fd.Fd, -1);
    ASSERT_GE(moved.Fd, 0);
    kept = moved.Fd;
  }
  // fcntl fails on a closed descriptor; nothing may be opened before this check, or the number
  // could be in use again.
  EXPECT_EQ(fcntl(kept, F_GETFD), -1);
  {
    OwnedFd fd(open("file", O_RDONLY), CloseBy::Seam);
    kept = fd.Release();
  }
  // Release gave up ownership, so the descriptor outlives the scope and the test has to close it
  // itself.
  EXPECT_NE(fcntl(kept, F_GETFD), -1);
  close(kept);
}

}  // namespace
