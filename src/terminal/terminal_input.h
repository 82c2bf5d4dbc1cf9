#pragma once

#include <ctime>
#include <string>

#include "terminal/terminal_state.h"

// The keyboard: the bytes curses delivers decoded into the PC's key texts, and the wait for a
// key, the clock's next second or a signal.
namespace terminal {

// The keys curses is to know beyond those it learns itself: Ctrl+arrows and the like by their
// terminfo names, and both forms of the cursor and editing keys.
void PrepareNamedKeys(TerminalState& t);
void PrepareAlternateKeys();

// The next input, never waiting (beyond curses' Esc delay).
Input ReadInput(TerminalState& t);
bool IsResize(const Input& input);
// The key text of an input; "" for one refused.
std::string KeyText(TerminalState& t, const Input& input);

// time() may lag the clock the waits sleep by; one clock for both keeps a tick from spinning.
std::time_t Now();

// Sleeps on the terminal's input and the signal pipe. With a tick, also until the clock's second
// differs from the one last read. A terminating signal, a hang-up or the end of the input ends
// the program here with TerminalGone.
void Wait(TerminalState& t, bool tick);

}  // namespace terminal
