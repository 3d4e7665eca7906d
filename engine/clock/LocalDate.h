#pragma once
// Local seconds (as LocalClock gives them) written as the stored date-and-time text
// "YYYY-MM-DD HH:MM:SS". The game's stored dates and the platform's records share it.

#include <string>

namespace engine {

// `separator` goes between the date and the time (the trace's lines use 'T').
std::string formatLocalDate(double localSeconds, char separator = ' ');

// Days from 1970-01-01 to a civil date (proleptic Gregorian; month 1-12, day 1-31), for
// readers of dates that must not depend on the process's time zone.
long long daysFromCivil(long long year, unsigned month, unsigned day);
// Days of a month (1-12) of that year, leap years counted.
int daysInMonth(long long year, int month);

}  // namespace engine
