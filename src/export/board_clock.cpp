/*
 * Formats a moment as a machine-readable text and a reader's text. A usable SOURCE_DATE_EPOCH
 * passes through the range check of MadeAtUtc before MadeAtTime formats it; otherwise the current
 * time goes straight to MadeAtTime as local time.
 */
#include "export/board_clock.h"

#include <cerrno>
#include <cstdlib>
#include <string>

MadeAt MadeAtTime(std::time_t when, bool utc) {
  std::tm parts{};
  if (utc) {
    gmtime_r(&when, &parts);
  } else {
    localtime_r(&when, &parts);
  }
  char date[16];
  char time[8];
  char zone[8];
  std::strftime(date, sizeof date, "%Y-%m-%d", &parts);
  std::strftime(time, sizeof time, "%H:%M", &parts);
  std::string offset = "Z";
  // "+0530" is five characters, so it splits into "+05" and "30" and gives "+05:30".
  if (!utc && std::strftime(zone, sizeof zone, "%z", &parts) == 5) {
    // HTML wants the offset as +hh:mm.
    offset = std::string(zone, 3) + ":" + std::string(zone + 3, 2);
  }
  return {std::string(date) + "T" + time + offset,
          std::string(date) + " at " + time + (utc ? " UTC" : "")};
}

std::optional<MadeAt> MadeAtUtc(long long when) {
  // Years of four digits only: the page's <time> holds no other.
  constexpr long long Year1 = -62135596800;      // 0001-01-01T00:00Z
  constexpr long long Year10000 = 253402300800;  // 10000-01-01T00:00Z
  // The upper bound is excluded: 253402300799, the last second of 9999, still passes.
  if (when < Year1 || when >= Year10000) return std::nullopt;
  const std::time_t moment = static_cast<std::time_t>(when);
  std::tm parts{};
  if (gmtime_r(&moment, &parts) == nullptr) return std::nullopt;
  return MadeAtTime(moment, true);
}

MadeAt MadeAtNow(std::string& note) {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    // As reproducible builds define it: a decimal count of seconds since 1970, nothing else.
    const std::string text = epoch;
    // Checked first because strtoll itself would take leading blanks, a sign or trailing text.
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    // strtoll sets errno on overflow but never clears it, so an older error would reject a good
    // value.
    errno = 0;
    const long long fixed = digits ? std::strtoll(epoch, nullptr, 10) : -1;
    if (digits && errno == 0) {
      if (std::optional<MadeAt> made = MadeAtUtc(fixed)) return *made;
    }
    note =
        "SOURCE_DATE_EPOCH is ignored: it is no count of seconds from 1970 to a day before the "
        "year 10000; the page gives the time now";
  }
  // An unset or empty variable also ends here, with note untouched.
  return MadeAtTime(std::time(nullptr), false);
}
