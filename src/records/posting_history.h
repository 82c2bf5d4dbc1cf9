#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/posting_log.h"

// A golfer's handicap at the last posting that touched them and still stands.
struct HandicapChange {
  std::string Day;  // the posting's day, YYYY-MM-DD (local time, as the log line says)
  int Before = 0;   // the record's stored handicap before and after that posting
  int After = 0;
};

// For each golfer key (the record's KeyName with its trailing blanks removed), the change at the
// newest posting of that golfer that went in and was neither taken back nor replaced. Golfers no
// such posting touched are absent. Old log lines that carry no handicaps give nothing.
std::map<std::string, HandicapChange> LastHandicapChanges(std::string_view logText);
// The same of a log read already (history) from its text.
std::map<std::string, HandicapChange> LastHandicapChanges(const PostingHistory& history,
                                                          std::string_view logText);

// One posting of the log, as `golf-import --postings` lists it and the committee's board shows it.
struct PostingSummary {
  enum class State { Posted, TakenBack, Replaced, NotPosted, Unsettled };
  std::string Day;       // YYYY-MM-DD
  std::string Time;      // HH:MM:SS
  std::string FileName;  // the sheet as it was named
  int Golfers = 0;
  int Rounds = 0;
  State Now = State::Posted;
};

// Every posting of the log, newest first.
std::vector<PostingSummary> ListPostings(std::string_view logText);
std::vector<PostingSummary> ListPostings(const PostingHistory& history);
