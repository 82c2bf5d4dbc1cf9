#pragma once

// The board's stylesheet, a <style> element: light and dark, a desktop, a phone and paper.
extern const char* const BoardStyle;
