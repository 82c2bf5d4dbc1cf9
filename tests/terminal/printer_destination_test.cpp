#include "terminal/printer_destination.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
  static std::string FailureOf(const char* setting, const std::string& job = "A LINE\r\n") {
    PrinterDestination printer = PrinterFor(setting);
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

}  // namespace
