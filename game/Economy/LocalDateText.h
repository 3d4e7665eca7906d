#pragma once
// Stored local times as text ("YYYY-MM-DD HH:MM:SS") and waits as "hh:mm:ss". The seconds
// are local seconds since the epoch, as the local clock gives them.

#include <optional>
#include <string>

namespace engine {
struct Services;
}

namespace game::LocalDateText {

// Now, in those seconds: the local clock's time, or 0 where no clock is wired (bare test
// engines).
double now(const engine::Services& services);

std::string format(double seconds);
// Reads what format() writes, and the device's default general form that older saves
// hold ("3/10/2026 9:00:00 AM": month/day/year, seconds optional, a 12-hour clock with
// AM/PM or a 24-hour one). None for anything else, or a date or time that does not exist.
std::optional<double> parse(const std::string& text);
// Hours, minutes and seconds of the span, two digits each; whole days are dropped and a
// negative span reads 00:00:00.
std::string span(double seconds);

}  // namespace game::LocalDateText
