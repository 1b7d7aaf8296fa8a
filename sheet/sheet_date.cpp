/*
 * Picks the moment, breaks it into calendar parts and formats them twice; date is written only
 * once everything has succeeded.
 */
#include "sheet/sheet_date.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

bool sheet_date(SheetDate* date, std::string* error) {
  std::time_t when = std::time(nullptr);
  bool utc = false;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would look like a bad number.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // Rejects text without digits, anything after the number ("12x"), overflow and negative
    // counts.
    if (end == epoch || *end != '\0' || errno != 0 || seconds < 0) {
      *error = std::string("SOURCE_DATE_EPOCH is not a number of seconds: ") + epoch;
      return false;
    }
    when = static_cast<std::time_t>(seconds);
    utc = true;
  }
  std::tm parts{};
  if ((utc ? gmtime_r(&when, &parts) : localtime_r(&when, &parts)) == nullptr) {
    *error = "the date cannot be written out";
    return false;
  }
  char day[32], instant[48];
  std::strftime(day, sizeof day, "%Y-%m-%d", &parts);
  std::strftime(instant, sizeof instant, utc ? "%Y-%m-%dT%H:%M:%SZ" : "%Y-%m-%dT%H:%M:%S", &parts);
  date->day = day;
  date->instant = instant;
  return true;
}
