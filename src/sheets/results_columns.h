#pragma once

#include <string>

// The columns of a competition's results sheet, as scoring apps and hand-typed spreadsheets
// name them, besides the names the roster import reads (case, blanks and punctuation aside).

struct ResultsColumn {
  enum class Kind {
    KeyName,
    LastName,
    FirstName,
    Name,    // "First Last" or "Last, First" in one cell: Player, Golfer, Member, Competitor
    Score,   // Gross, Gross score, Strokes; "Score 2" and up for the rounds after the first
    Rating,  // CR, Course rating, Rating; with a round's number for that round alone
    Date,
    Unused,  // a column a results sheet carries that a posting does not use (Pos, Hcp, Nett)
    Unknown,
  } What = Kind::Unknown;
  int Round = 0;  // Score and Rating: 1, 2, ...; 0 for a rating of every round
};

ResultsColumn ResultsColumnOf(const std::string& name);
