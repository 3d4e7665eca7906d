/*
 * Converts seconds to calendar text and calendar dates to day counts by arithmetic that never
 * consults the process's time zone.
 */
#include "engine/clock/LocalDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

std::string formatLocalDate(double localSeconds, char separator) {
  // NaN and infinity have no integer value to cast to, so they print as 1970-01-01 00:00:00.
  if (!std::isfinite(localSeconds)) localSeconds = 0;
  std::time_t t = static_cast<std::time_t>(std::floor(localSeconds));
  std::tm tm{};
  gmtime_r(&t, &tm);  // local seconds already carry the zone offset
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d%c%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                separator, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, day
  // 306: era 4 gives 584388, the day within it is 135080, and their sum less 719468 is 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

int daysInMonth(long long year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace engine
