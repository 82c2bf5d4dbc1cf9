#pragma once

#include <array>
#include <cstdint>

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;

// One character cell of the PC text screen: a code-page-437 byte and its colours.
struct Cell {
  uint8_t Char = ' ';
  uint8_t Foreground = 7;  // 0-15, 16-31 blink
  uint8_t Background = 0;  // 0-15
  bool operator==(const Cell&) const = default;
};

// The program's own picture of the 25 x 80 text screen. Screens write here; a device shows it.
struct ScreenModel {
  std::array<std::array<Cell, ScreenColumns>, ScreenRows> Cells{};  // [row - 1][column - 1]
  int CursorRow = 1;
  int CursorColumn = 1;
  bool CursorBeyondEnd = false;  // a character went into column 80; the next goes to a new row
  bool CursorVisible = true;
  int CursorFirstLine = 11;  // the usual underline shape
  int CursorLastLine = 13;
  uint8_t Foreground = 7;
  uint8_t Background = 0;
  uint8_t Border = 0;

  Cell& At(int row, int column) { return Cells[row - 1][column - 1]; }
  const Cell& At(int row, int column) const { return Cells[row - 1][column - 1]; }
};
