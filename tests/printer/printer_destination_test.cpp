#include "printer/printer_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_faults.h"
#include "text/failure.h"

namespace {

namespace fs = std::filesystem;

// Each test prints in a folder of its own, the current directory while it runs.
struct PrinterDestinationTest : ::testing::Test {
  fs::path Before = fs::current_path();
  fs::path Folder;

  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "golf-printer-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Folder = name;
    fs::current_path(Folder);
    unsetenv("GOLF_PRINTER");
  }
  void TearDown() override {
    unsetenv("GOLF_PRINTER");
    fs::current_path(Before);
    fs::remove_all(Folder);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static PrinterDestination PrinterFor(const char* setting) {
    setenv("GOLF_PRINTER", setting, 1);
    return PrinterFromEnvironment();
  }

  // The failure that one print job to the setting gives, or "" when it prints.
  static std::string FailureOf(const char* setting, const std::string& job = "A LINE\r\n",
                               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    PrinterDestination printer = PrinterFor(setting);
    printer.Timeout = timeout;
    try {
      PrinterWrite(printer, job);
      EndPrintJob(printer);
    } catch (const Failure& failure) {
      EXPECT_NE(failure.Place.find(setting), std::string::npos) << failure.Place;
      EXPECT_EQ(printer.Fd, -1);
      EXPECT_EQ(printer.Command, -1);
      return failure.Message;
    }
    return "";
  }
};

TEST_F(PrinterDestinationTest, JobsAreAppendedToPrinterTxtAsTheyAreWritten) {
  std::ofstream("PRINTER.TXT", std::ios::binary) << "EARLIER\r\n";
  PrinterDestination printer = PrinterFromEnvironment();
  PrinterWrite(printer, "FIRST LINE\r\n");
  // On the disk before the job ends: nothing is lost if the program dies meanwhile.
  EXPECT_EQ(Read("PRINTER.TXT"), "EARLIER\r\nFIRST LINE\r\n");
  PrinterWrite(printer, "SECOND LINE\r\n");
  EndPrintJob(printer);
  PrinterWrite(printer, "NEXT JOB\r\n");
  EndPrintJob(printer);
  EXPECT_EQ(Read("PRINTER.TXT"), "EARLIER\r\nFIRST LINE\r\nSECOND LINE\r\nNEXT JOB\r\n");
}

TEST_F(PrinterDestinationTest, TheSettingNamesAnotherFile) {
  PrinterDestination printer = PrinterFor("spool.prn");
  PrinterWrite(printer, "LINE\r\n");
  EndPrintJob(printer);
  PrinterWrite(printer, "LINE\r\n");
  EndPrintJob(printer);
  EXPECT_EQ(Read("spool.prn"), "LINE\r\nLINE\r\n");
  EXPECT_FALSE(fs::exists("PRINTER.TXT"));
}

TEST_F(PrinterDestinationTest, ACommandGetsEachJobWhenTheJobEnds) {
  PrinterDestination printer = PrinterFor("|cat >> out.txt");
  PrinterWrite(printer, "PAGE ONE\r\n");
  PrinterWrite(printer, "\x0C");
  EndPrintJob(printer);
  // The job has been printed by the time EndPrintJob returns.
  EXPECT_EQ(Read("out.txt"), "PAGE ONE\r\n\x0C");
  PrinterWrite(printer, "PAGE TWO\r\n");
  EndPrintJob(printer);
  EXPECT_EQ(Read("out.txt"), "PAGE ONE\r\n\x0CPAGE TWO\r\n");
}

TEST_F(PrinterDestinationTest, ADestinationThatFailsEndsThePrintWithThePrintersFailure) {
  fs::create_directory("folder");
  EXPECT_EQ(FailureOf("folder"), "Device unavailable");
  EXPECT_EQ(FailureOf("missing/PRINTER.TXT"), "Device unavailable");
  EXPECT_EQ(FailureOf("/dev/full"), "Disk full");
  EXPECT_EQ(FailureOf("|exit 3"), "Device fault");
  EXPECT_EQ(FailureOf("|no-such-print-command-here"), "Device unavailable");
  // A command that stops reading gives a write error, not the end of the program by SIGPIPE.
  EXPECT_EQ(FailureOf("|exit 0", std::string(1 << 20, 'x')), "Device I/O error");
  EXPECT_EQ(FailureOf("|cat > /dev/null"), "");
}

// A job larger than the pipe holds: the write fails once the command has gone, and its status,
// read first, names the failure.
TEST_F(PrinterDestinationTest, ACommandThatEndsMidJobIsNamedByItsStatus) {
  const std::string big(1 << 20, 'x');
  EXPECT_EQ(FailureOf("|false", big), "Device fault");
  EXPECT_EQ(FailureOf("|exit 2", big), "Device fault");
  EXPECT_EQ(FailureOf("|no-such-print-command-here", big), "Device unavailable");
  EXPECT_EQ(FailureOf("|exec 0<&-; exit 126", big), "Device unavailable");
}

TEST_F(PrinterDestinationTest, APrinterThatTakesNothingTimesOutAndItsCommandIsEnded) {
  using namespace std::chrono_literals;
  auto started = std::chrono::steady_clock::now();
  // A command that never ends after its job.
  EXPECT_EQ(FailureOf("|echo $$ > cmd.pid; exec sleep 60", "A LINE\r\n", 200ms), "Device timeout");
  // A command that never reads a job larger than the pipe holds.
  EXPECT_EQ(FailureOf("|exec sleep 60", std::string(1 << 20, 'x'), 200ms), "Device timeout");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
  pid_t command = std::stoi(Read("cmd.pid"));
  EXPECT_NE(kill(command, 0), 0) << "the print command still runs";
}

// A command's own children (a pipeline such as "iconv | lp", or one left in the background) are
// ended with it, so that none of them prints later.
TEST_F(PrinterDestinationTest, ATimedOutCommandIsEndedWithEverythingItStarted) {
  using namespace std::chrono_literals;
  EXPECT_EQ(FailureOf("|sleep 60 & echo $! > child.pid; exec sleep 60", "A LINE\r\n", 200ms),
            "Device timeout");
  const std::string stat = "/proc/" + std::to_string(std::stoi(Read("child.pid"))) + "/stat";
  // Gone, or a zombie no one has reaped yet; the signal may take a moment to arrive.
  auto ended = [&] {
    std::string line = Read(stat);
    size_t close = line.rfind(')');
    return line.empty() || (close != std::string::npos && line.substr(close + 2, 1) == "Z");
  };
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!ended() && std::chrono::steady_clock::now() < deadline) usleep(10000);
  EXPECT_TRUE(ended()) << "the command's child still runs";
}

TEST_F(PrinterDestinationTest, AFifoIsOpenedWithoutWaitingForAReader) {
  using namespace std::chrono_literals;
  ASSERT_EQ(mkfifo("printer.fifo", 0600), 0);
  EXPECT_EQ(FailureOf("printer.fifo"), "Device unavailable");  // nobody reads it
  // A reader that reads nothing: the job waits for it no longer than the timeout.
  int reader = open("printer.fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(FailureOf("printer.fifo", std::string(1 << 20, 'x'), 200ms), "Device timeout");
  close(reader);
}

TEST_F(PrinterDestinationTest, AFileThatMayGrowNoFurtherIsDiskFullWithNoHalfLine) {
  std::ofstream("PRINTER.TXT", std::ios::binary) << "EARLIER\r\n";
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  PrinterDestination printer = PrinterFromEnvironment();
  std::string failure;
  try {
    PrinterWrite(printer, "A LINE TOO LONG FOR WHAT IS LEFT\r\n");
  } catch (const Failure& f) {
    failure = f.Message;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(failure, "Disk full");
  EXPECT_EQ(Read("PRINTER.TXT"), "EARLIER\r\n");
}

// The printer's calls go through the file-call table, so an injected failure reaches them: a
// failed open or write is the printer's failure, and the job before it stays whole.
TEST_F(PrinterDestinationTest, AFailedFileCallEndsTheJobWithThePrintersFailure) {
  struct Case {
    const char* Setting;
    const char* Written;  // the file the job lands in
    FileCallKind Kind;    // Any: the job's first call, its open
    int Error;
    const char* Message;
  };
  for (const Case& c : {
           Case{"spool.prn", "spool.prn", FileCallKind::Write, ENOSPC, "Disk full"},
           Case{"spool.prn", "spool.prn", FileCallKind::Write, EIO, "Device I/O error"},
           Case{"spool.prn", "spool.prn", FileCallKind::Any, EACCES, "Device unavailable"},
           Case{"|cat >> out.txt", "out.txt", FileCallKind::Write, EIO, "Device I/O error"},
       }) {
    SCOPED_TRACE(std::string(c.Setting) + " " + c.Message);
    fs::remove(c.Written);
    PrinterDestination printer = PrinterFor(c.Setting);
    PrinterWrite(printer, "FIRST JOB\r\n");
    EndPrintJob(printer);
    ResetFileHooks();
    FailNextCall(c.Kind, c.Error);
    std::string failure;
    try {
      PrinterWrite(printer, "SECOND JOB\r\n");
    } catch (const Failure& f) {
      failure = f.Message + " " + f.Place;
    }
    ResetFileHooks();
    EXPECT_EQ(failure, std::string(c.Message) + " on printer " + c.Setting);
    EXPECT_EQ(printer.Fd, -1);
    EXPECT_EQ(printer.Command, -1);
    EXPECT_EQ(Read(c.Written), "FIRST JOB\r\n");
  }
}

TEST_F(PrinterDestinationTest, TheDefaultSpoolFileIsNeverOpenedThroughALink) {
  std::ofstream("elsewhere.txt", std::ios::binary) << "KEPT\r\n";
  fs::create_symlink("elsewhere.txt", "PRINTER.TXT");
  PrinterDestination printer = PrinterFromEnvironment();
  EXPECT_THROW(PrinterWrite(printer, "A LINE\r\n"), Failure);
  EXPECT_EQ(Read("elsewhere.txt"), "KEPT\r\n");
  // A link the user names is theirs to point anywhere.
  fs::create_symlink("elsewhere.txt", "mine.prn");
  EXPECT_EQ(FailureOf("mine.prn"), "");
  EXPECT_EQ(Read("elsewhere.txt"), "KEPT\r\nA LINE\r\n");
  // Even to a file not there yet, which is then made.
  fs::create_symlink("later.txt", "ahead.prn");
  EXPECT_EQ(FailureOf("ahead.prn"), "");
  EXPECT_EQ(Read("later.txt"), "A LINE\r\n");
}

// A spool file made beside a 0600 GOLF.DAT is as closed to others, whatever the umask; one made
// in another folder is the umask's, as any file the user makes there.
TEST_F(PrinterDestinationTest, ASpoolFileMadeInTheFolderIsNoMoreOpenThanTheData) {
  std::ofstream("GOLF.DAT", std::ios::binary) << "D";
  ASSERT_EQ(chmod("GOLF.DAT", 0600), 0);
  const mode_t mask = umask(022);
  fs::create_directory("elsewhere");
  for (const char* setting : {"", "mine.prn", "elsewhere/out.prn"}) {
    setenv("GOLF_PRINTER", setting, 1);
    PrinterDestination printer = PrinterFromEnvironment();
    printer.AccessModel = "GOLF.DAT";
    PrinterWrite(printer, "A LINE\r\n");
    EndPrintJob(printer);
  }
  umask(mask);
  struct stat info {};
  for (const char* name : {"PRINTER.TXT", "mine.prn"}) {
    ASSERT_EQ(stat(name, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
  }
  ASSERT_EQ(stat("elsewhere/out.prn", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

}  // namespace
