#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "records/golfer_record.h"

// A stored text as an export shows it: trailing blanks removed, code page 437 turned into UTF-8.
std::string ExportText(const std::string& field);

// What golf's own handicap calculation makes of a record's pairs and count.
struct HandicapRounds {
  int16_t Handicap = 0;  // the handicap golf would store for these pairs and this count
  int Held = 0;          // rounds 1 to Held are the ones it takes; the rest hold no score
  std::array<int16_t, RoundCount> Differential{};  // of rounds 1 to Held: score - course rating
  std::array<bool, RoundCount> Counted{};          // the rounds whose differentials it averages
};

HandicapRounds WorkOutRounds(const GolferRecord& record);

int16_t RecomputedHandicap(const GolferRecord& record);

// The name as people write it, for a public page: "First Last" from the name fields (either
// alone where the other is blank), the key name only where both are blank.
std::string PersonName(const GolferRecord& record);

// A handicap as golfers write it: one below 0 is a plus handicap, "+3" for -3.
std::string HandicapText(int16_t handicap);

// A stored date of the form mm-dd-yy as YYYY-MM-DD: years 00 to 69 are 2000 to 2069, 70 to 99
// are 1970 to 1999. Nothing for any other text or a day the calendar does not have.
std::optional<std::string> IsoDate(const std::string& field);
