/*
 * Flattens a golfer into the fields of one line, whose order is simply the order in which they are
 * appended.
 */
#include "purge/record_to_text.h"

#include "text/text_rules.h"

std::array<std::string, 5> RecordToText(const GolferRecord& record, const GolferStore& store,
                                        int position) {
  // The key comes from the index, the rest from record, so record must be the one
  // KeyIndex[position].RecordNumber names, or two golfers get mixed.
  return {
      TrimTrailingBlanks(store.KeyIndex[position].Key),
      TrimTrailingBlanks(record.Date),
      TrimTrailingBlanks(record.LastName),
      TrimTrailingBlanks(record.FirstName),
      TrimTrailingBlanks(std::string(1, static_cast<char>(record.Mark))),
  };
}

std::vector<FieldItem> DeletedLine(const GolferRecord& record, const GolferStore& store,
                                   int position) {
  std::vector<FieldItem> items;
  for (std::string& text : RecordToText(record, store, position)) items.emplace_back(text);
  items.emplace_back(record.Handicap);
  for (const Round& round : record.Rounds) {
    items.emplace_back(round.Score);
    items.emplace_back(round.CourseRating);
  }
  return items;
}
