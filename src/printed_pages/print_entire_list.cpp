/*
 * Prints the whole golfer list to the printer, walking the key index from position 1 to the record
 * count and reading each golfer into the caller's record before its line is written. Before each
 * line the prompt is shown and the keyboard polled once, so the operator can stop between golfers.
 * The loop's normal end and its Esc exit both lead to the closing line and the end of the print
 * job.
 */
#include "printed_pages/print_entire_list.h"

#include <string>

#include "console/keys.h"
#include "screen_kit/screen_kit.h"
#include "text/text_rules.h"

namespace {

void PrintClosingLine(Console& con) {
  TabTo(con, Channel::Printer, 0);
  PrintText(con, Channel::Printer, std::string(70, '='), Ending::NewLine);
}

void PrintHeader(Console& con) {
  PrintText(con, Channel::Printer, " LAST NAME", Ending::NextZone);
  PrintText(con, Channel::Printer, "FIRST NAME", Ending::NextZone);
  PrintText(con, Channel::Printer, "DATE", Ending::NextZone);
  PrintText(con, Channel::Printer, "HANDICAP", Ending::NextZone);
  PrintText(con, Channel::Printer, "TOTAL SCORES", Ending::NewLine);
  PrintClosingLine(con);
}

// The fields follow the order and zone endings of PrintHeader, which is what keeps values under
// their headings; a column changed here must change there too.
void PrintGolferLine(Console& con, const GolferRecord& record) {
  PrintText(con, Channel::Printer, TrimTrailingBlanks(record.LastName), Ending::NextZone);
  PrintText(con, Channel::Printer, TrimTrailingBlanks(record.FirstName), Ending::NextZone);
  PrintText(con, Channel::Printer, TrimTrailingBlanks(record.Date), Ending::NextZone);
  PrintNumber(con, Channel::Printer, record.Handicap, Ending::NextZone);
  PrintNumber(con, Channel::Printer, record.TotalScores, Ending::NewLine);
}

}  // namespace

void PrintEntireList(Console& con, FileTable& files, GolferStore& store, GolferRecord& record) {
  ClearWorkArea(con);

  // The header goes out just before the first line, so a list of no golfers is its closing
  // line alone.
  bool headerPrinted = false;
  const int16_t endPosition = store.RecordCount;
  for (int16_t p = 1; p <= endPosition; ++p) {
    const std::string key = TrimTrailingBlanks(store.KeyIndex[p].Key);
    // An index key that finds no golfer gives no line, and the keyboard is not polled for it.
    if (!FindGolfer(files, store, key, record)) continue;
    CenterText(con, 14, "Press <Esc> to quit printing");
    ShowScreen(con);  // the poll below does not wait, so the prompt must be sent now
    // The golfer just read is not printed. With Esc at the first one, the header is skipped as
    // well.
    if (PollKey(con) == EscKey) break;
    if (!headerPrinted) {
      PrintHeader(con);
      headerPrinted = true;
    }
    PrintGolferLine(con, record);
  }
  PrintClosingLine(con);
  EndPrintJob(con);
}
