#pragma once
// Numbers on the command line: plain decimal, checked before CLI11 converts them. Its own
// conversions read "010" as octal and "0x10" as hex, wrap "-5" around into a huge unsigned
// and saturate what does not fit, and its range check lets NaN through (every comparison
// with NaN is false), so `--seconds nan` would run forever.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A finite number of seconds from 0 to `max` ("2", "0.25", "1e3").
std::optional<double> parseSeconds(std::string_view text, double max);
// A whole decimal number from `min` to `max`; leading zeros are decimal too.
std::optional<long long> parseWhole(std::string_view text, long long min, long long max);
// A seed: a whole decimal number from 0 to 2^64 - 1.
std::optional<std::uint64_t> parseSeed(std::string_view text);

// "86400", "0.5": a limit as the error lines print it.
std::string formatNumber(double value);

}  // namespace app
