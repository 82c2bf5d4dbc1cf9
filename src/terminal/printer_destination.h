#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// Where printed output goes. By default it is appended to PRINTER.TXT in the current folder; the
// environment setting GOLF_PRINTER names another file or device, or, beginning with "|", a command
// that is given each print job on its standard input and runs it when the job ends.
struct PrinterDestination {
  std::string Setting;  // the file name, or "|" and the command
  int Fd = -1;          // open during a print job
  pid_t Command = -1;   // the running print command, if any
};

PrinterDestination PrinterFromEnvironment();

// Each write goes out at once (no buffering), so nothing printed is lost if the program dies. A
// destination that cannot be opened or written ends the program with the printer's failure.
void PrinterWrite(PrinterDestination& printer, std::string_view bytes);

// Closes the job: a file is closed, a command gets the end of its input and is waited for.
void EndPrintJob(PrinterDestination& printer);

// At the program's end: closes an unfinished job without reporting anything.
void ClosePrinter(PrinterDestination& printer);
