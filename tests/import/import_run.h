#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "import/run_import.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"
#include "text/cp437.h"

// golf-import run in this process on the current folder, standard input given as text; with
// outFails, standard output takes nothing, as a full disk or a closed pipe.
struct ImportRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline ImportRun Import(std::vector<std::string> args, const std::string& input = "",
                        bool outFails = false) {
  args.insert(args.begin(), "golf-import");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  if (outFails) out.setstate(std::ios::badbit);
  ImportRun run;
  run.Status = RunImport(static_cast<int>(args.size()), argv.data(), in, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

inline void WriteText(const std::string& name, const std::string& text) {
  WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// A golfer as golf would store it when typed: code page 437, blank-filled, handicap computed.
inline GolferRecord Typed(const std::string& key, const std::string& date, const std::string& last,
                          const std::string& first, const std::vector<Round>& rounds,
                          int16_t handicap, char mark = ' ') {
  GolferRecord record = MakeGolfer(Utf8ToCp437(key), Utf8ToCp437(date), Utf8ToCp437(last),
                                   Utf8ToCp437(first), rounds, handicap);
  record.Mark = static_cast<uint8_t>(mark);
  return record;
}
