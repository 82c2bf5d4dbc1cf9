#include "sheets/repeated_findings.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// Up to this many rows of one cause are each said with their golfer.
constexpr size_t SaidEach = 3;
constexpr size_t LinesShown = 5;

}  // namespace

std::string ShownLines(const std::vector<long>& lines) {
  std::string out;
  for (size_t k = 0; k < lines.size() && k < LinesShown; ++k) {
    if (k > 0) out += k + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[k]);
  }
  if (lines.size() > LinesShown)
    out += " and " + std::to_string(lines.size() - LinesShown) + " more";
  return out;
}

void SayOnce(std::vector<Finding>& findings) {
  using Cause = std::pair<std::string, std::string>;  // the column and the message
  std::map<Cause, std::vector<long>> rows;            // the lines of each, each once
  for (const Finding& f : findings) {
    if (f.Line <= 0) continue;
    std::vector<long>& lines = rows[{f.Column, f.Message}];
    if (std::find(lines.begin(), lines.end(), f.Line) == lines.end()) lines.push_back(f.Line);
  }
  std::set<std::pair<Cause, long>> saidOfLine;
  std::set<Cause> saidOnce;
  std::vector<Finding> kept;
  kept.reserve(findings.size());
  for (Finding& f : findings) {
    if (f.Line <= 0) {
      kept.push_back(std::move(f));
      continue;
    }
    const Cause cause{f.Column, f.Message};
    // The rounds of one row refused for one cause are one refusal.
    if (!saidOfLine.insert({cause, f.Line}).second) continue;
    const std::vector<long>& lines = rows[cause];
    if (lines.size() <= SaidEach) {
      kept.push_back(std::move(f));
    } else if (saidOnce.insert(cause).second) {
      kept.push_back({f.File, f.Line, f.Column,
                      f.Message + " (" + std::to_string(lines.size()) + " rows: lines " +
                          ShownLines(lines) + ")"});
    }
  }
  findings = std::move(kept);
}
