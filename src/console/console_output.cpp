/*
 * Printing rules for both channels, kept as changes to the screen model and the printer's pending
 * line. PrintItem is the common path: it picks the line an item starts on, sends its characters
 * through WriteChar and applies the ending. The channels wrap differently: the printer's line is
 * ended as soon as its 80th printable character is in, while the screen waits for the next
 * character. Screen changes show when the model is next presented; printer bytes leave at a line
 * end or at EndPrintJob.
 */
#include "console/console.h"
#include "console/screen_ops.h"
#include "text/number_format.h"

namespace {

constexpr int ZoneWidth = 14;
constexpr int LastZoneStart = 57;

void Blank(Console& con, Cell& cell) {
  cell = Cell{' ', con.Model.Foreground, con.Model.Background};
}

// Rows 1 to 24 move up one row; row 25 never scrolls.
void ScrollUp(Console& con) {
  auto& cells = con.Model.Cells;
  for (int r = 0; r < 23; ++r) cells[r] = cells[r + 1];
  for (Cell& cell : cells[23]) Blank(con, cell);
  ++con.ScrollCount;
}

int CurrentColumn(const Console& con, Channel channel) {
  if (channel == Channel::Printer) return con.PrinterColumn;
  return con.Model.CursorBeyondEnd ? ScreenColumns + 1 : con.Model.CursorColumn;
}

// The pending text is emptied before the write, so it is not sent twice if the device throws.
// PrinterColumn stays: after EndPrintJob sends a part line, the next item carries on from that
// column.
void FlushPrinterLine(Console& con) {
  if (con.PrinterPending.empty()) return;
  std::string line;
  line.swap(con.PrinterPending);
  con.Dev->PrinterWrite(line);
}

void PrinterEndLine(Console& con) {
  con.PrinterPending += "\r\n";
  con.PrinterColumn = 1;
  FlushPrinterLine(con);
}

void PrinterWriteChar(Console& con, char c) {
  con.PrinterPending += c;
  if (static_cast<unsigned char>(c) < 32) return;  // control codes go to the printer as they are
  // After the 80th printable character of a line the printer gets its line end.
  if (++con.PrinterColumn > ScreenColumns) PrinterEndLine(con);
}

void WriteChar(Console& con, Channel channel, char c) {
  if (channel == Channel::Printer) {
    PrinterWriteChar(con, c);
  } else {
    ScreenWriteChar(con, static_cast<uint8_t>(c));
  }
}

void EndLine(Console& con, Channel channel) {
  if (channel == Channel::Printer) {
    PrinterEndLine(con);
  } else {
    ScreenEndLine(con);
  }
}

// An item too long for the rest of the line starts a new one, unless it is already at column 1:
// from column 71 ten characters fit and eleven move down.
void PrintItem(Console& con, Channel channel, std::string_view item, Ending ending) {
  int column = CurrentColumn(con, channel);
  if (column != 1 && static_cast<int>(item.size()) > ScreenColumns + 1 - column) {
    EndLine(con, channel);
  }
  for (char c : item) WriteChar(con, channel, c);
  if (ending == Ending::NewLine) {
    EndLine(con, channel);
  } else if (ending == Ending::NextZone) {
    column = CurrentColumn(con, channel);
    // Zones start at columns 1, 15, 29, 43 and 57. From column 20, (19 / 14 + 1) * 14 + 1 gives
    // 29; from column 57 it gives 71, past the last zone, so the line is ended instead.
    int next = ((column - 1) / ZoneWidth + 1) * ZoneWidth + 1;
    if (next > LastZoneStart) {
      EndLine(con, channel);
    } else {
      while (CurrentColumn(con, channel) < next) WriteChar(con, channel, ' ');
    }
  }
}

void CheckRange(int value, int low, int high, const char* place) {
  if (value < low || value > high) Fail("Illegal function call", place);
}

}  // namespace

void ScreenWriteChar(Console& con, uint8_t c) {
  ScreenModel& m = con.Model;
  // The wrap put off at column 80 happens here, so 80 characters and then a line end leave no
  // blank row.
  if (m.CursorBeyondEnd) ScreenEndLine(con);
  m.At(m.CursorRow, m.CursorColumn) = Cell{c, m.Foreground, m.Background};
  if (m.CursorColumn == ScreenColumns) {
    m.CursorBeyondEnd = true;
  } else {
    ++m.CursorColumn;
  }
}

void ScreenEndLine(Console& con) {
  ScreenModel& m = con.Model;
  m.CursorBeyondEnd = false;
  m.CursorColumn = 1;
  // Row 25 is included: ending a line there scrolls the rows above it and puts the cursor on row
  // 24.
  if (m.CursorRow >= 24) {
    ScrollUp(con);
    m.CursorRow = 24;
  } else {
    ++m.CursorRow;
  }
}

void ClearScreen(Console& con) {
  for (auto& row : con.Model.Cells) {
    for (Cell& cell : row) Blank(con, cell);
  }
  con.Model.CursorRow = 1;
  con.Model.CursorColumn = 1;
  con.Model.CursorBeyondEnd = false;
}

void MoveCursor(Console& con, int row, int column) {
  CheckRange(row, 1, ScreenRows, "in MoveCursor");
  CheckRange(column, 1, ScreenColumns, "in MoveCursor");
  con.Model.CursorRow = row;
  con.Model.CursorColumn = column;
  con.Model.CursorBeyondEnd = false;
}

void SetCursorVisible(Console& con, bool visible) {
  con.Model.CursorVisible = visible;
}

void SetCursorShape(Console& con, int firstLine, int lastLine) {
  CheckRange(firstLine, 0, 31, "in SetCursorShape");
  CheckRange(lastLine, 0, 31, "in SetCursorShape");
  con.Model.CursorFirstLine = firstLine;
  con.Model.CursorLastLine = lastLine;
  con.Model.CursorVisible = true;
}

void SetColors(Console& con, int foreground, int background, int border) {
  CheckRange(foreground, 0, 31, "in SetColors");
  CheckRange(background, 0, 15, "in SetColors");
  CheckRange(border, 0, 15, "in SetColors");
  con.Model.Foreground = static_cast<uint8_t>(foreground);
  con.Model.Background = static_cast<uint8_t>(background);
  con.Model.Border = static_cast<uint8_t>(border);
}

void Beep(Console& con) {
  con.Dev->Beep();
}

void PrintText(Console& con, Channel channel, std::string_view text, Ending ending) {
  PrintItem(con, channel, text, ending);
}

void PrintNumber(Console& con, Channel channel, int16_t number, Ending ending) {
  PrintItem(con, channel, FormatNumber(number), ending);
}

void TabTo(Console& con, Channel channel, int column) {
  // Columns past 80 wrap round, so 85 becomes 5. A cursor already past the target reaches it on
  // the next line.
  int target = column < 1 ? 1 : (column - 1) % ScreenColumns + 1;
  if (CurrentColumn(con, channel) > target) EndLine(con, channel);
  while (CurrentColumn(con, channel) < target) WriteChar(con, channel, ' ');
}

void EndPrintJob(Console& con) {
  FlushPrinterLine(con);
  con.Dev->EndPrintJob();
}
