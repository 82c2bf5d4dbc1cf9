/*
 * Formats one moment twice, for machines and for readers, taken from the clock or from a value the
 * environment fixes.
 */
#include "export/board_clock.h"

#include <cstdlib>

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
  // "+0100" has five characters and is cut into "+01" and "00".
  if (!utc && std::strftime(zone, sizeof zone, "%z", &parts) == 5) {
    // HTML wants the offset as +hh:mm.
    offset = std::string(zone, 3) + ":" + std::string(zone + 3, 2);
  }
  return {std::string(date) + "T" + time + offset,
          std::string(date) + " at " + time + (utc ? " UTC" : "")};
}

MadeAt MadeAtNow() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  long long fixed = epoch != nullptr && *epoch != '\0' ? std::strtoll(epoch, &end, 10) : -1;
  // The whole value must be a number: "12x" leaves end on the x, and the current time is used.
  if (fixed >= 0 && end != nullptr && *end == '\0') {
    return MadeAtTime(static_cast<std::time_t>(fixed), true);
  }
  return MadeAtTime(std::time(nullptr), false);
}
