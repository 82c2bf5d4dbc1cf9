/*
 * Settles dates that two orders of day and month can read by looking at their whole column. Keep
 * gathers cells row by row; SettleDates, run after the last row, returns the dates to store and
 * the rows to refuse. The caller applies both by the row index it gave Keep, so that index must
 * still mean the same row.
 */
#include "sheets/date_column.h"

#include "sheets/repeated_findings.h"

namespace {

const char* OrderName(DateOrder order) {
  return order == DateOrder::DayMonthYear ? "day/month/year" : "month/day/year";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// "lines 2, 5 and 9", or the first few of many.
std::string Lines(const std::vector<long>& lines) {
  return (lines.size() == 1 ? "line " : "lines ") + ShownLines(lines);
}

}  // namespace

// After 13/03/2027 sets day/month/year, 23/11/2026 agrees and is dropped, but 11/23/2026 is kept
// to be refused. Ambiguous cells showing no order are kept throughout, as only SettleDates picks
// their reading.
bool DateColumn::Keep(size_t row, long line, const std::string& label, std::string_view cell,
                      const DateRead& read) {
  if (!read.Ambiguous && read.Shows == DateOrder::Unknown) return false;
  if (Label.empty()) Label = label;
  // Past the first date that shows the order, only those against it matter.
  if (read.Shows != DateOrder::Unknown) {
    if (Shown == DateOrder::Unknown) {
      Shown = read.Shows;
    } else if (read.Shows == Shown) {
      return false;
    }
  }
  Cells.push_back({row, line, TrimmedCell(cell), read});
  return true;
}

SettledDates SettleDates(const DateColumn& column) {
  SettledDates settled;
  const DateCell* shown = nullptr;
  for (const DateCell& cell : column.Cells) {
    if (cell.Read.Shows != DateOrder::Unknown) {
      shown = &cell;
      break;
    }
  }
  std::vector<const DateCell*> ambiguous;
  for (const DateCell& cell : column.Cells) {
    if (cell.Read.Ambiguous) {
      if (!shown) {
        ambiguous.push_back(&cell);
        continue;
      }
      const bool dayFirst = shown->Read.Shows == DateOrder::DayMonthYear;
      settled.Dates.push_back({cell.Row, dayFirst ? cell.Read.DayFirst : cell.Read.MonthFirst});
    } else if (shown && cell.Read.Shows != shown->Read.Shows) {
      settled.Refusals.push_back({cell.Row, cell.Line, column.Label,
                                  Quoted(cell.Text) + " is not a date in " +
                                      OrderName(shown->Read.Shows) + " order, which " +
                                      Quoted(shown->Text) + " on line " +
                                      std::to_string(shown->Line) + " shows for the column"});
      settled.RefusedRows.push_back(cell.Row);
    }
  }
  // Cells are gathered here only when none shows an order, so below this Dates and Refusals are
  // still empty.
  if (ambiguous.empty()) return settled;
  std::vector<long> lines;
  for (const DateCell* cell : ambiguous) {
    lines.push_back(cell->Line);
    // Every such row is refused, though the column gets one message.
    settled.RefusedRows.push_back(cell->Row);
  }
  const DateCell& first = *ambiguous.front();
  if (ambiguous.size() == 1) {
    settled.Refusals.push_back({first.Row, first.Line, column.Label, first.Read.Problem});
    return settled;
  }
  settled.Refusals.push_back(
      {first.Row, first.Line, column.Label,
       std::to_string(ambiguous.size()) + " dates (" + Lines(lines) + ", the first " +
           Quoted(first.Text) +
           ") can be read as day/month/year or as month/day/year, and no date of the column "
           "shows which: say which with --date-order dmy or --date-order mdy",
       true});
  return settled;
}
