#pragma once

#include <array>
#include <string>
#include <vector>

#include "files/files.h"
#include "records/golfer_record.h"
#include "records/key_index.h"

// The five texts that open a purged golfer's line: the key of the index position, then the
// date, last name, first name and mark of the record, each without its trailing blanks.
std::array<std::string, 5> RecordToText(const GolferRecord& record, const GolferStore& store,
                                        int position);

// The golfer's whole line of DELETED.DTA: the five texts, the handicap, then the score and
// course rating of each of the twenty rounds.
std::vector<FieldItem> DeletedLine(const GolferRecord& record, const GolferStore& store,
                                   int position);
