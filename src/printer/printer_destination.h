#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

// What a wait on the printer watches beside it, so that a terminating signal ends the program
// there as at a key wait. The terminal device fills it in; left empty, the printer waits alone.
struct PrinterSignals {
  void (*Check)() = nullptr;  // throws once a terminating signal has come
  int (*WakeFd)() = nullptr;  // readable when a signal has come; -1 when there is none
  void (*DrainWake)() = nullptr;
};

// Where printed output goes. By default it is appended to PRINTER.TXT in the current folder; the
// environment setting GOLF_PRINTER names another file or device, or, beginning with "|", a command
// that is given each print job on its standard input and runs it when the job ends.
struct PrinterDestination {
  std::string Setting;        // the file name, or "|" and the command
  bool DefaultSpool = false;  // PRINTER.TXT by default: never opened through a symbolic link
  // Not empty: a file made new in the current folder takes this file's access, never wider (the
  // data file's).
  std::string AccessModel;
  int Fd = -1;          // open during a print job
  pid_t Command = -1;   // the running print command, if any
  int CommandEnd = -1;  // a pidfd of the command, readable once it has ended
  // How long the printer may take no bytes, or a command go on after its job's input has ended,
  // before the job fails with "Device timeout".
  std::chrono::milliseconds Timeout = std::chrono::seconds(30);
  PrinterSignals Signals;
};

PrinterDestination PrinterFromEnvironment();

// Each write goes out at once (no buffering), so nothing printed is lost if the program dies. A
// destination that cannot be opened or written ends the program with the printer's failure; a
// write that fails leaves no part of its lines in a file. While the printer takes no bytes, a
// terminating signal ends the program (through Signals.Check) as at a key wait. The spool file's
// calls go through the file-call table (files/file_calls.h).
void PrinterWrite(PrinterDestination& printer, std::string_view bytes);

// Closes the job: a file is closed, a command gets the end of its input and is waited for (as
// long as the timeout, and a terminating signal ends the wait).
void EndPrintJob(PrinterDestination& printer);

// At the program's end: closes an unfinished job without reporting anything; a command still
// running is ended, with its process group.
void ClosePrinter(PrinterDestination& printer);
