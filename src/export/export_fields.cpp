#include "export/export_fields.h"

#include "handicap/compute_handicap.h"
#include "handicap/score_history.h"
#include "text/cp437.h"
#include "text/text_rules.h"

std::string ExportText(const std::string& field) {
  return Cp437ToUtf8(TrimTrailingBlanks(field));
}

int16_t RecomputedHandicap(const GolferRecord& record) {
  WorkLists lists;
  LoadPairs(lists, record);
  GolferRecord copy = record;
  ComputeHandicap(lists, copy);
  return copy.Handicap;
}
