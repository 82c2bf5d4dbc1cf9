/*
 * Prints one golfer's record after asking whether the scores should go with it. PrintRecord sends
 * two blank lines and a hyphen rule first, asks, then prints the name block and waits for a key. A
 * partial job ends before that wait, while a full one stays open across it and ends after the
 * score block. The small helpers build each printer line from pieces that leave the line open
 * until EndPrinterLine closes it.
 */
#include "printed_pages/print_record.h"

#include <string>

#include "console/keys.h"
#include "text/text_rules.h"

namespace {

enum class PrintMode { All, Partial };

void Printed(Console& con, std::string_view text) {
  PrintText(con, Channel::Printer, text, Ending::Stay);
}

void PrintedNumber(Console& con, int16_t number) {
  PrintNumber(con, Channel::Printer, number, Ending::Stay);
}

void EndPrinterLine(Console& con) {
  PrintText(con, Channel::Printer, "", Ending::NewLine);
}

// Columns 7 to 76 of one character.
void PrintRule(Console& con, char c) {
  TabTo(con, Channel::Printer, 7);
  Printed(con, std::string(70, c));
  EndPrinterLine(con);
}

// "Score  1:" to "Score 20:".
std::string RoundLabel(int round) {
  std::string number = std::to_string(round);
  // Pads the number to two characters, so 7 gives "Score  7:" and 12 gives "Score 12:". The round
  // must have at most two digits: with three, the unsigned subtraction would wrap to a huge count.
  return "Score " + std::string(2 - number.size(), ' ') + number + ":";
}

// The texts go out untrimmed, and tabs place the second field of a line. The closing hyphen rule
// divides this block from the scores, if they follow.
void PrintNameBlock(Console& con, const GolferRecord& record) {
  PrintRule(con, '=');
  TabTo(con, Channel::Printer, 7);
  Printed(con, "(1)    Key Name: ");
  Printed(con, record.KeyName);
  TabTo(con, Channel::Printer, 55);
  Printed(con, "(2) Date: ");
  Printed(con, record.Date);
  EndPrinterLine(con);
  TabTo(con, Channel::Printer, 7);
  Printed(con, "(3)   Last Name: ");
  Printed(con, record.LastName);
  TabTo(con, Channel::Printer, 40);
  Printed(con, "(4) First Name: ");
  Printed(con, record.FirstName);
  EndPrinterLine(con);
  TabTo(con, Channel::Printer, 7);
  Printed(con, "(6) Current Handicap:");
  PrintedNumber(con, record.Handicap);
  EndPrinterLine(con);
  TabTo(con, Channel::Printer, 7);
  Printed(con, "(7) Total Scores:");
  PrintedNumber(con, record.TotalScores);
  EndPrinterLine(con);
  PrintRule(con, '-');
}

void PrintRound(Console& con, const GolferRecord& record, int round, int column) {
  // Rounds are numbered from 1 but stored from 0, so round 11 is Rounds[10].
  const Round& pair = record.Rounds[round - 1];
  TabTo(con, Channel::Printer, column);
  Printed(con, RoundLabel(round));
  PrintedNumber(con, pair.Score);
  // The label takes 9 columns, leaving 6 for the score before the rating. A round at column 7 has
  // its rating text at 22, one at 45 has it at 60.
  TabTo(con, Channel::Printer, column + 15);
  Printed(con, "Course Rating:");
  PrintedNumber(con, pair.CourseRating);
}

void PrintScoreBlock(Console& con, const GolferRecord& record) {
  for (int k = 1; k <= 10; ++k) {
    PrintRound(con, record, k, 7);
    PrintRound(con, record, k + 10, 45);
    EndPrinterLine(con);
  }
  PrintRule(con, '=');
  EndPrinterLine(con);
  EndPrinterLine(con);
}

}  // namespace

std::string WaitPrinted(Console& con, KitState& kit) {
  SetCursorVisible(con, false);
  MoveCursor(con, 15, 20);
  PrintText(con, Channel::Screen, "Depress any key to continue after printing is completed",
            Ending::NewLine);
  return WaitKeyWithoutClock(con, kit);
}

void PrintRecord(Console& con, KitState& kit, const GolferRecord& record) {
  ClearScreen(con);
  PrintText(con, Channel::Screen, "Printing record of ", Ending::Stay);
  PrintText(con, Channel::Screen, record.FirstName, Ending::Stay);
  PrintText(con, Channel::Screen, record.LastName, Ending::NewLine);

  // Sent before the question is asked, so these lines are on the printer whatever the answer.
  EndPrinterLine(con);
  EndPrinterLine(con);
  PrintRule(con, '-');

  PrintText(con, Channel::Screen,
            "Enter <A>ll to print name and handicap data with scores and course ratings",
            Ending::NewLine);
  PrintText(con, Channel::Screen, "Enter <P>artial to print only name and handicap data",
            Ending::NewLine);
  // An Esc entry cancels, as the Esc key.
  const std::string answer = InputText(con, "Enter choice", true).value_or(std::string(EscKey));
  ClearScreen(con);

  // A cancel still leaves the hyphen line on the paper, and an empty screen.
  if (answer == " " || answer == EscKey) {
    // The lines sent before the question belong to a job too, so a cancel has to end it.
    EndPrintJob(con);
    return;
  }
  // Anything but P or p that was not a cancel counts as All, so "x" prints the scores too.
  const PrintMode mode = answer == "P" || answer == "p" ? PrintMode::Partial : PrintMode::All;

  PrintNameBlock(con, record);
  DrawTitleFrame(con);
  CenterText(con, 2, "  P R I N T  A  R E C O R D  ");
  // A partial job is whole already: a spooled printer can print it while the operator waits.
  if (mode == PrintMode::Partial) EndPrintJob(con);
  // The key is not looked at here: it cannot call off the scores, only let them go on.
  WaitPrinted(con, kit);
  ClearWorkArea(con);

  if (mode == PrintMode::All) {
    PrintScoreBlock(con, record);
    // Ended only now, so that the name block and the scores form one print job.
    EndPrintJob(con);
  }
}
