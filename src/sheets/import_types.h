#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "records/golfer_record.h"
#include "sheets/column_names.h"
#include "sheets/date_column.h"
#include "sheets/sheet_cells.h"

// Something an import refuses or remarks on, with where it stands in the input.
struct Finding {
  std::string File;
  long Line = 0;       // 0: the file as a whole
  std::string Column;  // the column or member, as the input names it; may be empty
  std::string Message;
  std::string Golfer = {};  // the key name (UTF-8) once it is known; may be empty
};

// Findings of one kind past the first few are counted, not kept: an input of a million faulty
// lines would otherwise fill the memory with messages nobody reads.
struct FindingsOfAKind {
  static constexpr int Kept = 10;
  long Count = 0;
  bool Keep() { return Count++ < Kept; }  // whether this one is said
  long More() const { return Count > Kept ? Count - Kept : 0; }
};

// "club.csv:4: ABLE: LastName: message", the parts that are known.
std::string Describe(const Finding& finding);

// One value of a golfer as a reader found it, before any check.
struct FieldValue {
  enum class Kind { Text, Number, Bool, Null };
  Kind Type = Kind::Text;
  std::string Text;  // UTF-8 text, the number as written, or "true"/"false"
  long Line = 0;
  std::string Label;  // the name the input gives it (a CSV column, a JSON member)
};

// A golfer's values by what the importer reads from them; an empty slot is a column or member
// the input does not have.
struct GolferFields {
  long Line = 0;
  bool FromCsv = false;  // golf-export's CSV leads a text a spreadsheet would run by an apostrophe
  std::array<std::optional<FieldValue>, GolferFieldCount> Values;
  std::array<std::optional<FieldValue>, RoundCount> Scores;
  std::array<std::optional<FieldValue>, RoundCount> Ratings;
  std::optional<FieldValue> PastTwenty;  // the first value given for a round past the 20th

  std::optional<FieldValue>& operator[](GolferField field) { return Values[size_t(field)]; }
  const std::optional<FieldValue>& operator[](GolferField field) const {
    return Values[size_t(field)];
  }
};

// How the cells of a sheet are read, as the command line asks.
struct CellRules {
  DateOrder Dates = DateOrder::Unknown;
  bool Transliterate = false;  // letters code page 437 lacks written as their nearest ones
  bool Shorten = false;        // names longer than golf's fields cut to them
  // --update: a name that would need either option finds the golfer stored by it written, as a
  // posting finds one; only a new golfer of such a name is refused.
  bool FindWritten = false;
};

// Which of a golfer's fields the input gives a value for (a column there, its cell not empty).
struct GivenFields {
  bool KeyName = false;
  bool Date = false;
  bool LastName = false;
  bool FirstName = false;
  bool Marked = false;
  bool TotalScores = false;
  bool Rounds = false;
};

// A golfer ready to go into GOLF.DAT, or refused (then its findings say why).
struct ImportGolfer {
  GolferRecord Record;
  long Line = 0;
  std::string Key;    // the key name without trailing blanks, as golf compares it
  std::string Shown;  // UTF-8, the golfer as messages name it (by the input's names without a key)
  bool HasReserved = false;
  bool Refused = false;
  GivenFields Given;
  int RoundsHeld = 0;                  // up to the last round that is not 0 and 0
  std::optional<FieldValue> Handicap;  // a Handicap the input gives, only to remark on
  // With FindWritten: the refusals of the names written only to find the golfer by them; said
  // when no golfer is found, or when the one found is stored by other names.
  std::vector<Finding> Unwritten;
};

// What a reader made of its input.
struct ImportSource {
  std::string Name;  // as the messages name the input
  std::vector<ImportGolfer> Golfers;
  std::vector<Finding> Refusals;
  std::vector<Finding> Notes;
  CellRules Rules;
  // Without --date-order, the dates that wait for the order the column shows.
  DateColumn Dates;
  // Numbers the input gives with decimals, rounded; one note for the input says so.
  int RoundedNumbers = 0;
  size_t RoundedNote = 0;
  std::string RoundedFirst;  // the first rounding's note, which the count of the rest follows
};
