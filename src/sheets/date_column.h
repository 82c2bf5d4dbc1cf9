#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/sheet_cells.h"

// The dates of one column read together: a date only one order of day and month reads
// (13/03/2027, 23/11/2026) shows the order for the whole column, so that its 01/12/2026 is read
// that way too. Used by every import that reads a sheet.

// A date of the column that the column's order settles or refuses: one both orders read, or one
// that shows an order.
struct DateCell {
  size_t Row = 0;  // the reader's own index of the row
  long Line = 0;
  std::string Text;  // as the cell gives it, for messages
  DateRead Read;
};

struct DateColumn {
  std::string Label;  // the column, as the sheet names it
  std::vector<DateCell> Cells;
  DateOrder Shown = DateOrder::Unknown;  // the order of the first date that shows one

  // Keeps a cell that needs the column to be read, or that the column's order refuses; says
  // whether it did.
  bool Keep(size_t row, long line, const std::string& label, std::string_view cell,
            const DateRead& read);
};

struct SettledDates {
  struct Date {
    size_t Row;
    std::string Text;  // the date to store
  };
  struct Refusal {
    size_t Row;
    long Line;
    std::string Label;
    std::string Message;
    bool WholeColumn = false;  // said for many rows, of no one golfer
  };
  std::vector<Date> Dates;
  // Dates against the order the column shows, each with its line; a column whose dates stay
  // ambiguous throughout, once.
  std::vector<Refusal> Refusals;
  std::vector<size_t> RefusedRows;  // every row a refusal stands for
};

SettledDates SettleDates(const DateColumn& column);
