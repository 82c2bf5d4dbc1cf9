#pragma once

#include <string>
#include <vector>

// The keys nearest a key asked for and not found, nearest first: those it begins, or is found
// within, then those a few letters apart. At most most of them; none when none is near.
std::vector<std::string> NearestKeys(const std::string& wanted,
                                     const std::vector<std::string>& keys, size_t most);

// As NearestKeys, but when none is near, the most keys fewest letters apart however far: a name
// not found is always answered with keys to try.
std::vector<std::string> ClosestKeys(const std::string& wanted,
                                     const std::vector<std::string>& keys, size_t most);
