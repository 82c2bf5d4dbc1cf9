#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "export/board_clock.h"
#include "records/golfer_record.h"

// The handicap board: one HTML5 page that needs nothing beside itself (no script, no file, no
// font or picture from elsewhere), for a notice board or a club's website, or one page for the
// clubs of a county.
struct BoardSettings {
  std::string Title = "Handicap list";  // UTF-8
  bool ByHandicap = false;              // else in key order, club by club
  bool Committee = false;               // the committee's own copy: marks and stale handicaps shown
  MadeAt Made;
  std::vector<std::string> Clubs;  // UTF-8, by club number; with none the page has no Club column
};

struct BoardGolfer {
  long long RecordNumber = 0;
  GolferRecord Record;
  int Club = 0;  // its number in BoardSettings::Clubs
};

void WriteBoard(std::ostream& out, const BoardSettings& settings, std::vector<BoardGolfer> golfers);

// UTF-8 text with &, <, >, " and ' written as character references, fit for text and attributes.
std::string HtmlText(const std::string& utf8);
