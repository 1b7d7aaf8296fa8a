/*
 * Takes one moment, the clock's or the one SOURCE_DATE_EPOCH gives, and formats it twice, as a day
 * and as an instant. The result is written only after every check has passed, so a failure leaves
 * *date as it was.
 */
#include "sheet/sheet_date.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "os/shown_text.h"

bool sheet_date(SheetDate* date, std::string* error) {
  std::time_t when = std::time(nullptr);
  bool utc = false;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    // strtoll reports overflow only through errno, so errno is cleared first; an empty value shows
    // as end == epoch, trailing characters as *end.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The date is written with a year of four digits: 9999-12-31T23:59:59Z
    // is the last moment it can name.
    constexpr long long kLastSecond = 253402300799;
    if (end == epoch || *end != '\0' || errno != 0 || seconds < 0 || seconds > kLastSecond) {
      *error = "SOURCE_DATE_EPOCH is not a number of seconds up to the year 9999: " + quoted_excerpt(epoch);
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
