/*
 * Converts between local seconds and text for stored times, and formats waiting times. Parsing
 * walks the text with a shared position that digits and literal move forward, and each form must
 * use up the whole text. Both forms end in toSeconds, which checks the ranges before converting,
 * so a malformed or impossible date yields no value instead of a shifted one.
 */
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

namespace {

// Reads `min` to `max` digits at `at`; none when there are fewer.
std::optional<int> digits(const std::string& text, size_t& at, int min, int max) {
  // Stops at `max` digits, so a longer run leaves a digit where the caller expects a separator and
  // the parse fails there. Callers ask for four digits at most, which keeps the value far from
  // overflow.
  int value = 0, n = 0;
  while (n < max && at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
    ++n;
  }
  if (n < min) return std::nullopt;
  return value;
}

bool literal(const std::string& text, size_t& at, char c) {
  // The position stays put on a mismatch, which lets parseGeneral test for an optional part and
  // carry on.
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<double> toSeconds(const Fields& f) {
  // timegm would roll an impossible date over, turning 30 February into a day in March, so such
  // fields are refused beforehand.
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > engine::daysInMonth(f.year, f.month) || f.hour > 23 ||
      f.minute > 59 || f.second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  // timegm applies no time zone, so the fields stay local seconds; mktime would shift them by the
  // device's offset.
  return static_cast<double>(timegm(&tm));
}

// "YYYY-MM-DD HH:MM:SS", as this game writes it.
std::optional<double> parseOwn(const std::string& text) {
  size_t at = 0;
  auto y = digits(text, at, 4, 4);
  if (!y || !literal(text, at, '-')) return std::nullopt;
  auto mo = digits(text, at, 2, 2);
  if (!mo || !literal(text, at, '-')) return std::nullopt;
  auto d = digits(text, at, 2, 2);
  if (!d || !literal(text, at, ' ')) return std::nullopt;
  auto h = digits(text, at, 2, 2);
  if (!h || !literal(text, at, ':')) return std::nullopt;
  auto mi = digits(text, at, 2, 2);
  if (!mi || !literal(text, at, ':')) return std::nullopt;
  auto s = digits(text, at, 2, 2);
  if (!s || at != text.size()) return std::nullopt;
  return toSeconds({*y, *mo, *d, *h, *mi, *s});
}

// The device's default general form: month/day/year, then the time with or without
// seconds, on a 12-hour clock with AM/PM or on a 24-hour one ("3/10/2026 9:00:00 AM",
// "3/10/2026 21:00").
std::optional<double> parseGeneral(const std::string& text) {
  size_t at = 0;
  auto mo = digits(text, at, 1, 2);
  if (!mo || !literal(text, at, '/')) return std::nullopt;
  auto d = digits(text, at, 1, 2);
  if (!d || !literal(text, at, '/')) return std::nullopt;
  auto y = digits(text, at, 4, 4);
  if (!y || !literal(text, at, ' ')) return std::nullopt;
  auto h = digits(text, at, 1, 2);
  if (!h || !literal(text, at, ':')) return std::nullopt;
  auto mi = digits(text, at, 2, 2);
  if (!mi) return std::nullopt;
  int second = 0;
  if (literal(text, at, ':')) {
    auto s = digits(text, at, 2, 2);
    if (!s) return std::nullopt;
    second = *s;
  }
  int hour = *h;
  if (at < text.size()) {
    // The order matters: literal steps over the space, then the length check makes sure exactly
    // two characters remain before they are read.
    if (!literal(text, at, ' ') || at + 2 != text.size() || (text[at + 1] != 'M' && text[at + 1] != 'm'))
      return std::nullopt;
    const char half = text[at];
    const bool pm = half == 'P' || half == 'p';
    if (!pm && half != 'A' && half != 'a') return std::nullopt;
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder maps 12 to 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 9
    // PM gives 21.
    hour = hour % 12 + (pm ? 12 : 0);
  }
  return toSeconds({*y, *mo, *d, hour, *mi, second});
}

}  // namespace

std::optional<double> parse(const std::string& text) {
  // The order cannot change a result: the first form needs four digits and a dash, the second at
  // most two digits and a slash.
  if (auto own = parseOwn(text)) return own;
  return parseGeneral(text);
}

std::string span(double seconds) {
  // For 90061.5 s the floor gives 90061, dropping the whole day leaves 3661, and the text is
  // "01:01:01".
  long s = seconds > 0 ? static_cast<long>(std::floor(seconds)) % 86400 : 0;
  char out[16];
  std::snprintf(out, sizeof out, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return out;
}

}  // namespace game::LocalDateText
