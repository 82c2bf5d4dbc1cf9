#include "sheets/nearest_keys.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

namespace {

// Letters to add, take away or change to make one key the other.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> NearestKeys(const std::string& wanted,
                                     const std::vector<std::string>& keys, size_t most) {
  struct Near {
    int Rank;  // 0 begins with it, 1 holds it, 2 a few letters apart
    size_t Distance;
    std::string Key;
    bool operator<(const Near& other) const {
      return std::tie(Rank, Distance, Key) < std::tie(other.Rank, other.Distance, other.Key);
    }
  };
  const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
  std::set<Near> near;
  for (const std::string& key : std::set<std::string>(keys.begin(), keys.end())) {
    if (wanted.empty() || key == wanted) continue;
    // A key that holds the one asked for is as far from it as the letters it has more; one of
    // a length further off than allowed is not near, and its distance is not worked out.
    const size_t apart =
        key.size() > wanted.size() ? key.size() - wanted.size() : wanted.size() - key.size();
    if (key.rfind(wanted, 0) == 0) {
      near.insert({0, apart, key});
    } else if (key.find(wanted) != std::string::npos) {
      near.insert({1, apart, key});
    } else if (apart <= allowed) {
      const size_t distance = EditDistance(wanted, key);
      if (distance <= allowed) near.insert({2, distance, key});
    }
  }
  std::vector<std::string> out;
  for (const Near& n : near) {
    if (out.size() == most) break;
    out.push_back(n.Key);
  }
  return out;
}

std::vector<std::string> ClosestKeys(const std::string& wanted,
                                     const std::vector<std::string>& keys, size_t most) {
  std::vector<std::string> out = NearestKeys(wanted, keys, most);
  if (!out.empty() || wanted.empty()) return out;
  std::set<std::pair<size_t, std::string>> closest;
  for (const std::string& key : keys) {
    if (key.empty() || key == wanted) continue;
    closest.insert({EditDistance(wanted, key), key});
    if (closest.size() > most) closest.erase(std::prev(closest.end()));
  }
  for (const auto& [distance, key] : closest) out.push_back(key);
  return out;
}
