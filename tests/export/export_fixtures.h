#pragma once

// What the export tests share: a run of golf-export in the process, records built as golf stores
// them, a data file of them, and the Python readers that parse the output back.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/run_export.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/cp437.h"

struct ExportRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline ExportRun Export(std::vector<std::string> args) {
  args.insert(args.begin(), "golf-export");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  ExportRun run;
  run.Status = RunExport(static_cast<int>(args.size()), argv.data(), out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// Texts are given in UTF-8 and stored in code page 437, blank-filled, as golf stores them.
inline GolferRecord Golfer(const std::string& key, const std::string& date, const std::string& last,
                           const std::string& first, char mark, int16_t count, int16_t handicap,
                           const std::vector<Round>& rounds) {
  GolferRecord record;
  record.KeyName = FitField(Utf8ToCp437(key), 30);
  record.Date = FitField(Utf8ToCp437(date), 8);
  record.LastName = FitField(Utf8ToCp437(last), 15);
  record.FirstName = FitField(Utf8ToCp437(first), 10);
  record.Mark = static_cast<uint8_t>(mark);
  record.TotalScores = count;
  record.Handicap = handicap;
  for (size_t k = 0; k < rounds.size(); ++k) record.Rounds[k] = rounds[k];
  return record;
}

inline void WriteDataFile(const std::string& name, const std::vector<GolferRecord>& records,
                          size_t strayBytes = 0) {
  std::vector<uint8_t> bytes = DataFileBytes(records);
  bytes.insert(bytes.end(), strayBytes, 'Z');
  WriteBytes(name, bytes);
}

// Runs one of the readers beside these tests (read_board.py, read_json.py) on the text, in a
// scratch folder of its own, and gives its output lines; a reader that fails gives "reader failed"
// last.
inline std::vector<std::string> ReadBack(const std::string& reader, const std::string& text) {
  TempFolder scratch;
  {
    std::ofstream page("read_back.in", std::ios::binary | std::ios::trunc);
    page << text;
  }
  const std::string command = std::string("python3 ") + GOLF_EXPORT_TEST_DIR + "/" + reader +
                              " read_back.in > read_back.out 2> read_back.err";
  const int status = std::system(command.c_str());
  std::vector<std::string> lines;
  std::ifstream out("read_back.out");
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  if (status != 0) {
    std::ifstream err("read_back.err");
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    lines.push_back("reader failed");
  }
  return lines;
}
