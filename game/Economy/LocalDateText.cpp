#include "game/Economy/LocalDateText.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/clock/LocalClock.h"
#include "engine/clock/LocalDate.h"
#include "engine/core/Services.h"

namespace game::LocalDateText {

double now(const engine::Services& services) { return services.clock ? services.clock->now() : 0; }

std::string format(double seconds) { return engine::formatLocalDate(seconds); }

std::optional<double> parse(const std::string& text) {
  std::tm tm{};
  char tail = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                      &tm.tm_min, &tm.tm_sec, &tail);
  if (n != 6 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
      tm.tm_min > 59 || tm.tm_sec > 60)
    return std::nullopt;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<double>(timegm(&tm));
}

std::string span(double seconds) {
  long s = seconds > 0 ? static_cast<long>(std::floor(seconds)) % 86400 : 0;
  char out[16];
  std::snprintf(out, sizeof out, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return out;
}

}  // namespace game::LocalDateText
