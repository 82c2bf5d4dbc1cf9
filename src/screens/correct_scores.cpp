#include "screens/correct_scores.h"

#include <optional>
#include <string>
#include <string_view>

#include "handicap/compute_handicap.h"
#include "handicap/score_history.h"
#include "screens/golfer_lookup.h"
#include "screens/record_sheet.h"
#include "text/number_format.h"

namespace {

constexpr std::string_view Title = "   C O R R E C T   S C O R E  D A T A   ";

// Shows the entry screen; true when the operator goes on to a look-up.
bool ShowEntryScreen(SharedState& s) {
  return ShowOpening(s.Con, s.Kit, Title, "Press <Enter> to correct records",
                     "Press <Esc> to return to Main Menu");
}

void Line(Console& con, std::string_view text) {
  PrintText(con, Channel::Screen, text, Ending::NewLine);
}

// The working lists have 30 positions for the record's 20 rounds. A position from 21 to 30 is
// asked for and confirmed like any other, but only positions 1 to 20 go back into the record,
// so it changes nothing that is stored.
constexpr int LastListPosition = 30;

// The position a typed number names, or 0 when it names none of the lists' positions: such an
// entry corrects nothing.
int PositionOf(const std::string& entry) {
  const double value = TextToNumber(entry);
  // Checked before rounding, which would fail on a number too large for 16 bits.
  if (!(value > 0 && value <= LastListPosition + 1)) return 0;
  const int position = RoundToInteger(value);
  return position >= 1 && position <= LastListPosition ? position : 0;
}

enum class Step { Done, Skipped, Esc };

// Asks for a position; Skipped for an empty entry or one that names no position.
Step AskPosition(Console& con, std::string_view prompt, int& position) {
  const std::optional<std::string> entry = InputText(con, prompt, true);
  if (!entry) return Step::Esc;
  position = entry->empty() ? 0 : PositionOf(*entry);
  return position == 0 ? Step::Skipped : Step::Done;
}

// Asks for the value until it is confirmed with anything but "No". An Esc entry puts back the
// value the list held before.
Step AskValue(Console& con, std::string_view prompt, bool emptyLineFirst, int16_t& value) {
  const int16_t before = value;
  std::optional<std::string> answer;
  do {
    if (emptyLineFirst) Line(con, "");
    const std::optional<int16_t> typed = InputNumber(con, prompt, true);
    if (!typed) {
      value = before;
      return Step::Esc;
    }
    value = *typed;
    PrintText(con, Channel::Screen, "Is this correct?", Ending::Stay);
    PrintNumber(con, Channel::Screen, value, Ending::NewLine);
    answer = InputText(con, "Enter Yes or No ", true);
    if (!answer) {
      value = before;
      return Step::Esc;
    }
  } while (answer == "No");
  return Step::Done;
}

// One pass of the question-and-answer dialogue below the sheet: at most one score and one
// course rating. Corrections confirmed before an Esc entry are kept.
void CorrectionDialogue(SharedState& s) {
  Console& con = s.Con;
  WorkLists& lists = s.Lists;
  ShowRecordSheet(con, s.RecordBuffer);
  LoadPairs(lists, s.RecordBuffer);
  Line(con, "");
  Line(con, "");
  Line(con, "To exit score correction routine, enter ESCAPE at any prompt ");
  Line(con, " At prompt, enter number of score to be corrected ");
  Line(con, " If no correction of score, enter Carriage Return ");

  int n = 0;
  Step step = AskPosition(con, "Enter number of score to be corrected: ", n);
  if (step == Step::Done) step = AskValue(con, "Corrected Score is:", true, lists.ScoreList[n]);
  if (step != Step::Esc) {
    Line(con, "");
    Line(con, "At prompt, enter number of course rating to be corrected ");
    Line(con, "");
    Line(con, "If no correction of course rating, enter Carriage Return ");
    Line(con, "");
    int m = 0;
    if (AskPosition(con, "Enter number of the course rating to be corrected:", m) == Step::Done) {
      AskValue(con, "Corrected Course Rating is:", false, lists.RatingList[m]);
    }
  }
  ClearScreen(con);
  StorePairs(lists, s.RecordBuffer);
}

// Recomputes the handicap from the corrected pairs, stores the record once, then shows the new
// handicap until a key. One write: a stop at the key wait must not leave scores on the disk
// whose handicap is not the one stored with them.
void Save(SharedState& s, int16_t recordNumber) {
  Console& con = s.Con;
  LoadPairs(s.Lists, s.RecordBuffer);
  ComputeHandicap(s.Lists, s.RecordBuffer);
  WriteRecord(s.Files, s.Store, recordNumber, s.RecordBuffer);
  BlankSheetNumbers(con);
  ShowRecordSheet(con, s.RecordBuffer);
  WaitKey(con, s.Kit);
}

// The corrections of one golfer, held in RecordBuffer until S saves them or Esc drops them.
void Correct(SharedState& s, int16_t position) {
  Console& con = s.Con;
  const int16_t recordNumber = s.Store.KeyIndex[position].RecordNumber;
  for (;;) {
    ClearRows(con, 21, 23, 1);
    // The frame comes back after the dialogue cleared the screen, with the title that says
    // which function runs.
    DrawTitleFrame(con);
    ShowTitle(con, Title);
    ShowRecordSheet(con, s.RecordBuffer);
    PrintAt(con, 21, 7, "Press <S> to save this record as shown and display new handicap");
    PrintAt(con, 22, 7, "Press <Esc> to quit without saving changes.");
    PrintAt(con, 23, 7, "Press any other key to make correction (s) ");
    const std::string key = WaitKey(con, s.Kit);
    ClearRows(con, 21, 23, 1);
    if (key == EscKey) return;
    if (key == "S") {
      Save(s, recordNumber);
      return;
    }
    CorrectionDialogue(s);
  }
}

}  // namespace

void CorrectScores(SharedState& s) {
  while (ShowEntryScreen(s)) {
    const std::optional<int16_t> position = LookUpGolfer(s, " (1)     Key Name: ");
    if (position) Correct(s, *position);
  }
}
