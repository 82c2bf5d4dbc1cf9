#include "records/posting_history.h"

// The log's reader fills these in; until then the board shows no changes and no postings taken
// back.
std::map<std::string, HandicapChange> LastHandicapChanges(std::string_view) {
  return {};
}

std::vector<PostingSummary> ListPostings(std::string_view) {
  return {};
}
