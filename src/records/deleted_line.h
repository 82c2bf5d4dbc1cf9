#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/golfer_record.h"

// A line of DELETED.DTA, one a purged golfer: 46 items separated by ",". Items 1 to 5 are the key,
// date, last name, first name and mark, each without its trailing blanks, between double quotes
// with nothing inside doubled or escaped; item 6 is the handicap, items 7 to 46 the score and
// course rating of rounds 1 to 20, as bare decimal numbers. The count of scores is not written.
// The file layer ends each line with CR LF.
constexpr int DeletedTextItems = 5;
constexpr int DeletedNumberItems = 1 + 2 * RoundCount;

// The five texts of the line: the key as the index holds it, then the record's date, last
// name, first name and mark.
std::array<std::string, DeletedTextItems> RecordToText(const GolferRecord& record,
                                                       const std::string& key);

// The golfer's whole line, without its line end.
std::string DeletedLineOf(const GolferRecord& record, const std::string& key);

struct DeletedLine {
  enum class Form { Whole, Ambiguous, Broken } Shape = Form::Broken;
  std::vector<std::string> Texts;  // items 1 to 5, code-page-437 bytes as written
  std::vector<int16_t> Numbers;    // items 6 to 46
  std::string Why;                 // for a line that is not whole
};

// One line without its line end. A text holding "\",\"" makes the items impossible to tell
// apart: such a line is Ambiguous, never guessed at.
DeletedLine ReadDeletedLine(std::string_view line);

// Of a whole line: its handicap and round k (from 1).
inline int16_t LineHandicap(const DeletedLine& line) {
  return line.Numbers[0];
}
inline Round LineRound(const DeletedLine& line, int k) {
  return Round{line.Numbers[size_t(2 * k - 1)], line.Numbers[size_t(2 * k)]};
}
