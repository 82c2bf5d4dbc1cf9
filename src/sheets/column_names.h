#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names people give a sheet's columns, matched with case, blanks and punctuation left out:
// golf-export's own names and the ones spreadsheets are kept with ("Surname", "Given name",
// "Score 3", "CR 3"). Shared by every import that reads a sheet.

// What the importer reads from a golfer's row.
enum class GolferField {
  KeyName,
  Date,
  DateIso,
  LastName,
  FirstName,
  Name,  // one column holding "First Last" or "Last, First"
  Marked,
  TotalScores,
  Handicap,
  Reserved,
};
constexpr int GolferFieldCount = 10;

struct ColumnMeaning {
  enum class Kind {
    Field,    // one of GolferField
    Score,    // the score of round Round
    Rating,   // the course rating of round Round
    Ignored,  // known and not read (golf-export's RecordNumber, RecomputedHandicap)
    Unknown,  // named once as not read
  } What = Kind::Unknown;
  GolferField Field = GolferField::KeyName;
  int Round = 0;  // for Score and Rating: 1, 2, ... (past 20 too, to be refused)
};

// A name as the importer compares it: letters a to z lower-cased, blanks and ASCII punctuation
// left out; other bytes (letters of other alphabets) kept.
std::string CanonicalName(const std::string& name);

// The meaning of a column (or JSON member) name. "Score" and "CourseRating" without a number are
// round 0, which a roster does not read.
ColumnMeaning MeaningOfColumn(const std::string& name);

// The round number after a prefix in a canonical name: "score12" gives 12; 0 for the bare
// prefix; -1 when what follows is not a number of at most four digits.
int RoundAfter(std::string_view name, std::string_view prefix);

// golf-export's name of a field, as messages give it.
const char* FieldLabel(GolferField field);

// For the refusal of a sheet with no column to take a golfer's name from.
extern const char* const AcceptedNameColumns;

// The names of the columns a sheet has and the import does not read, for one note: the first
// few, each cut to a length a line can show, and a count of the rest, so that a header of
// thousands of long names costs no more than a line.
struct UnreadNames {
  std::vector<std::string> Named;
  long More = 0;

  void Add(const std::string& name);
  bool Empty() const { return Named.empty(); }
  std::string Listed() const;  // "Email, Phone", or "A, B, ... J and 5 more"
};
