#pragma once

// The program: start-up, then the main menu until Esc, on state the caller owns. Returns only
// by ending the program (ProgramEnd, or a failure thrown to the caller).
struct SharedState;
void MainMenu(SharedState& s);
// Its start-up: a rewrite or a purge cut off by a crash undone, the data file opened, the index
// built.
void StartUp(SharedState& s);

// MainMenu with every way out turned into an exit status: the normal end, the failure report,
// Ctrl+C in an entry, a terminal that went away.
int RunProgram(SharedState& s);
