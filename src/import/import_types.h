#pragma once

#include <map>
#include <string>
#include <vector>

#include "records/golfer_record.h"

// Something an import refuses or remarks on, with where it stands in the input.
struct Finding {
  std::string File;
  long Line = 0;       // 0: the file as a whole
  std::string Column;  // the column or member, as the input names it; may be empty
  std::string Message;
};

// "club.csv:4: LastName: message", the parts that are known.
std::string Describe(const Finding& finding);

// One value of a golfer as a reader found it, before any check.
struct FieldValue {
  enum class Kind { Text, Number, Bool, Null };
  Kind Type = Kind::Text;
  std::string Text;  // UTF-8 text, the number as written, or "true"/"false"
  long Line = 0;
  std::string Label;  // the name the input gives it (a CSV column, a JSON member)
};

// A golfer's values under the names the importer reads: "keyname", "date", "lastname",
// "firstname", "marked", "totalscores", "handicap", "reserved", "score1" ... "courserating20"
// (and beyond 20, to be refused).
struct GolferFields {
  long Line = 0;
  bool FromCsv = false;  // golf-export's CSV leads a text a spreadsheet would run by an apostrophe
  std::map<std::string, FieldValue> Values;
};

// A golfer ready to go into GOLF.DAT, or refused (then its findings say why).
struct ImportGolfer {
  GolferRecord Record;
  long Line = 0;
  std::string Key;  // the key name without trailing blanks, as golf compares it
  bool HasReserved = false;
  bool Refused = false;
};

// What a reader made of its input.
struct ImportSource {
  std::string Name;  // as the messages name the input
  std::vector<ImportGolfer> Golfers;
  std::vector<Finding> Refusals;
  std::vector<Finding> Notes;
};

// A column or member name as the importer compares it: letters lower-cased, blanks left out.
std::string CanonicalName(const std::string& name);
