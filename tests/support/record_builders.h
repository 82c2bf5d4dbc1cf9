#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/golfer_record.h"

// UTF-8 text, as a test writes it, as code-page-437 bytes; a character without a byte becomes
// '?'. The programs take a sheet's text apart themselves (each refusal names its character).
std::string Utf8ToCp437(const std::string& utf8);

// A record as the add screen would store it, with the given pairs and handicap.
GolferRecord MakeGolfer(const std::string& key, const std::string& date, const std::string& last,
                        const std::string& first, const std::vector<Round>& rounds = {{90, 72}},
                        int16_t handicap = 17);

// Golfers G10001, G10002, ... in key order, each as MakeGolfer gives it.
std::vector<GolferRecord> NumberedGolfers(int count);

// The 212 bytes of the record as they must stand in the file, laid out here by hand rather
// than by the program's encoder, so that a fault in the encoder cannot hide itself.
std::vector<uint8_t> RecordImage(const GolferRecord& record);

// Twenty rounds (scores 80 to 86 on ratings 70 to 72), as a golfer at golf's limit holds them.
std::vector<Round> TwentyRounds();

// A club to post a competition to and take it back from: ANDERSON TOM and BAKER LINDA at 20
// rounds (his count past them, her reserved bytes set), EVANS ANNE with six, ZED ZOE without
// scores.
std::vector<GolferRecord> PostingClub();

// The bytes of a data file holding these records, one after the other, each as RecordImage.
std::vector<uint8_t> DataFileBytes(const std::vector<GolferRecord>& records);
// The same as text, for the harness and the tools, which pass files around as strings.
std::string DataFileText(const std::vector<GolferRecord>& records);
// The whole records of a data file's bytes, read with the program's decoder; a torn record at
// the end is left out.
std::vector<GolferRecord> DataFileRecords(const std::vector<uint8_t>& bytes);

// Writes the records to a data file, with any stray bytes after them.
void WriteGolfers(const std::string& name, const std::vector<GolferRecord>& records,
                  const std::string& strayBytes = "");

// The items of rounds never played, as a line of DELETED.DTA ends with them.
std::string Unplayed(int rounds);
