#include "sheets/repeated_findings.h"

#include <map>
#include <string>
#include <utility>

namespace {

// Up to this many rows of one cause are each said with their golfer.
constexpr size_t SaidEach = 3;
constexpr size_t LinesShown = 5;

std::string Lines(const std::vector<long>& lines) {
  std::string out;
  for (size_t k = 0; k < lines.size() && k < LinesShown; ++k) {
    if (k > 0) out += k + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[k]);
  }
  if (lines.size() > LinesShown)
    out += " and " + std::to_string(lines.size() - LinesShown) + " more";
  return out;
}

}  // namespace

void SayOnce(std::vector<Finding>& findings) {
  std::map<std::pair<std::string, std::string>, std::vector<long>> rows;
  for (const Finding& f : findings) {
    if (f.Line > 0) rows[{f.Column, f.Message}].push_back(f.Line);
  }
  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (Finding& f : findings) {
    const auto it = f.Line > 0 ? rows.find({f.Column, f.Message}) : rows.end();
    if (it == rows.end() || it->second.size() <= SaidEach) {
      kept.push_back(std::move(f));
      continue;
    }
    const std::vector<long>& lines = it->second;
    if (lines.front() != f.Line) continue;  // said at its first row
    kept.push_back(
        {f.File, f.Line, f.Column,
         f.Message + " (" + std::to_string(lines.size()) + " rows: lines " + Lines(lines) + ")"});
  }
  findings = std::move(kept);
}
