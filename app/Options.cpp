/*
 * Converts between date-time text and seconds since 1970-01-01T00:00:00, counted as plain local
 * time with no zone or daylight saving applied.
 */
#include "app/Options.h"

#include <cmath>
#include <cstdio>

#include "engine/clock/LocalDate.h"

namespace app {

std::optional<double> parseLocalDateTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  int consumed = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &consumed);
  // Six conversions mean that everything up to the minutes was read; only then is `consumed` set
  // and fit to cut the text at.
  if (n < 6 || (sep != 'T' && sep != ' ')) return std::nullopt;
  std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!rest.empty()) {
    int c2 = 0;
    // The seconds must use up the whole remainder, so "12:30:15x" is refused.
    if (std::sscanf(rest.c_str(), ":%2d%n", &s, &c2) != 1 || static_cast<size_t>(c2) != rest.size())
      return std::nullopt;
  }
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  int maxDay = engine::daysInMonth(y, mo);
  if (d < 1 || d > maxDay) return std::nullopt;
  long long days1970 = engine::daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  return static_cast<double>(days1970 * 86400 + h * 3600LL + mi * 60LL + s);
}

std::string formatLocalDateTime(double seconds) {
  long long t = static_cast<long long>(std::floor(seconds));
  long long z = t / 86400, rem = t % 86400;
  // Division truncates toward zero, so times before 1970 need a step back: -1 gives day 0 and
  // remainder -1, which becomes day -1 and 86399, or 23:59:59.
  if (rem < 0) rem += 86400, --z;
  // Counts days from 0000-03-01, so a leap day ends its year. Second 0 gives z 719468, era 4, doe
  // 135080, yoe 369 and doy 306; mp 10 is then January, and the year 1969 moves on to 1970.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", y, m, d, rem / 3600, (rem / 60) % 60,
                rem % 60);
  return buf;
}

}  // namespace app
