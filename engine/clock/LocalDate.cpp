#include "engine/clock/LocalDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

std::string formatLocalDate(double localSeconds) {
  if (!std::isfinite(localSeconds)) localSeconds = 0;
  std::time_t t = static_cast<std::time_t>(std::floor(localSeconds));
  std::tm tm{};
  gmtime_r(&t, &tm);  // local seconds already carry the zone offset
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

}  // namespace engine
