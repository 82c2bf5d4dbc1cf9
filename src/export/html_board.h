#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "records/golfer_record.h"

// The handicap board: one HTML5 page that needs nothing beside itself (no script, no file, no
// font or picture from elsewhere), for a notice board or a club's website.
struct BoardSettings {
  std::string Title = "Handicap list";  // UTF-8
  bool ByHandicap = false;              // else in key order
  std::string MadeOn;                   // YYYY-MM-DD
};

struct BoardGolfer {
  long long RecordNumber = 0;
  GolferRecord Record;
};

void WriteBoard(std::ostream& out, const BoardSettings& settings, std::vector<BoardGolfer> golfers);

// UTF-8 text with &, <, >, " and ' written as character references, fit for text and attributes.
std::string HtmlText(const std::string& utf8);
