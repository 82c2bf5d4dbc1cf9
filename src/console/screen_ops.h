#pragma once

#include <cstdint>

#include "console/console.h"

// The screen's two primitive moves, shared by the output rules and the line editor.
void ScreenWriteChar(Console& con, uint8_t c);  // wraps after column 80, scrolls rows 1 to 24
void ScreenEndLine(Console& con);
