#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "import/run_import.h"
#include "records/golfer_record.h"
#include "support/record_builders.h"
#include "support/temp_folder.h"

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
