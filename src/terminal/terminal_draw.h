#pragma once

#include "console/screen_model.h"
#include "terminal/terminal_state.h"

// Drawing the model: only the cells that changed, the cursor in the PC's shape, and the notice
// that stands in for the screen while the terminal is too small.
namespace terminal {

bool TooSmall();
void Draw(TerminalState& t, const ScreenModel& screen);
// The model last presented, drawn afresh.
void Redraw(TerminalState& t);
// Takes in a new terminal size after SIGWINCH, and redraws.
void HandleResize(TerminalState& t);

}  // namespace terminal
