#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "export/board_clock.h"
#include "records/golfer_record.h"
#include "records/posting_history.h"

// The handicap board: one HTML5 page that needs nothing beside itself (no script, no file, no
// font or picture from elsewhere), for a notice board or a club's website, or one page for the
// clubs of a county.
enum class BoardOrder {
  Name,      // the members' alphabet, across every club of the page
  Handicap,  // one ranking, the lowest first
  Club,      // a section a club, each its own ranking
};

struct BoardSettings {
  std::string Title = "Handicap list";  // UTF-8
  BoardOrder Order = BoardOrder::Name;
  bool Committee = false;  // the committee's own copy: marks and stale handicaps shown
  MadeAt Made;
  std::vector<std::string> Clubs;  // UTF-8, by club number; with none the page has no Club column
};

struct BoardGolfer {
  long long RecordNumber = 0;
  GolferRecord Record;
  int Club = 0;  // its number in BoardSettings::Clubs
};

// What a club's POSTED.LOG says, read beside its data file: the change at each golfer's last
// posting (by key name as the export writes it) and the postings, newest first.
struct ClubHistory {
  std::map<std::string, HandicapChange> Changes;
  std::vector<PostingSummary> Postings;
};

// history is by club number (or one for a page without clubs); a club beyond it has none.
void WriteBoard(std::ostream& out, const BoardSettings& settings, std::vector<BoardGolfer> golfers,
                const std::vector<ClubHistory>& history = {});

// UTF-8 text with &, <, >, " and ' written as character references, fit for text and attributes.
std::string HtmlText(const std::string& utf8);
