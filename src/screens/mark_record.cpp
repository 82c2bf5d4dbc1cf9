/*
 * Sets or clears the deletion mark in RecordBuffer, writes the whole buffer back under the record
 * number of the given index entry, then shows the outcome until a key is pressed. RecordBuffer
 * must therefore already hold the golfer at that position, or another golfer's record would be
 * overwritten.
 */
#include "screens/mark_record.h"

#include <string>

#include "screens/record_sheet.h"

namespace {

void SetMark(SharedState& s, int16_t position, uint8_t mark, std::string_view done,
             std::string_view next) {
  Console& con = s.Con;
  ClearRows(con, 21, 23, 1);
  s.RecordBuffer.Mark = mark;
  // Written even when the mark was already so: the file then surely holds what the screen says.
  WriteRecord(s.Files, s.Store, s.Store.KeyIndex[position].RecordNumber, s.RecordBuffer);
  ShowRecordSheet(con, s.RecordBuffer);
  CenterText(con, 22, done);
  CenterText(con, 23, next);
  WaitKey(con, s.Kit);
}

}  // namespace

void MarkRecord(SharedState& s, int16_t position, bool forDeletion) {
  MoveCursor(s.Con, 22, 1);
  PrintText(s.Con, Channel::Screen, std::string(79, ' '), Ending::NewLine);
  if (forDeletion) {
    SetMark(s, position, '*', "Record is now marked for deletion ", "Press any key to continue ");
  } else {
    SetMark(s, position, ' ', "Record is now unmarked for deletion", " Press any key to continue ");
  }
}
