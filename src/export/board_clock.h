#pragma once

#include <ctime>
#include <optional>
#include <string>

// The moment a page is made, as its <time> element holds it and as a reader sees it.
struct MadeAt {
  std::string Machine;  // "2026-12-25T14:51+01:00", or ending in Z in UTC
  std::string Shown;    // "2026-12-25 at 14:51", with " UTC" in UTC
};

// That moment in the local time zone, or in UTC.
MadeAt MadeAtTime(std::time_t when, bool utc);

// That moment in UTC; nothing for a moment the calendar cannot show (a year past 9999 or before
// 1).
std::optional<MadeAt> MadeAtUtc(long long when);

// Now here; or, where SOURCE_DATE_EPOCH is set (as reproducible builds have it), that moment in
// UTC, so that the same file makes the same page. A SOURCE_DATE_EPOCH that is no such moment is
// ignored, and note says so.
MadeAt MadeAtNow(std::string& note);
