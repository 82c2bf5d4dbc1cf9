#pragma once

struct TerminalState;

// The signals while golf has the terminal: terminating signals and SIGWINCH raise flags and wake
// the waits through a pipe; a crash writes the reset prepared at start to give the terminal back.
namespace terminal {

// Saves the terminal's modes for the crash reset and opens the wake pipe.
void SaveModesAndOpenWakePipe();
void CloseWakePipe();

// Before curses starts, so that it leaves these signals to us.
void InstallSignalHandlers(TerminalState& t);
void RemoveSignalHandlers(TerminalState& t);

// What a crash writes to give the terminal back, from the terminfo entry curses has loaded; sent
// only while armed.
void PrepareResetSequence();
void ArmCrashReset(bool armed);

// The read end of the pipe a signal writes to, for a wait to poll beside what it waits for; -1
// when there is none.
int WakeFd();
void DrainWakePipe();

// Throws TerminalGone{128 + n} once the terminating signal n has come.
void CheckSignals();

// True once after each SIGWINCH.
bool TakeResize();

}  // namespace terminal
