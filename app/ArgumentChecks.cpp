/*
 * Turns command-line text into numbers. The parsers share parseAll, which takes the whole string
 * or nothing, and the bounded ones add their own range test. A refusal is an empty optional, so
 * the caller words the error.
 */
#include "app/ArgumentChecks.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace app {

namespace {

template <typename T>
std::optional<T> parseAll(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The last test refuses leftovers: "12abc" stops at the a, short of end, though 12 was read.
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> parseSeconds(std::string_view text, double max) {
  std::optional<double> v = parseAll<double>(text);
  // from_chars also accepts "inf" and "nan", hence the finiteness test.
  if (!v || !std::isfinite(*v) || *v < 0 || *v > max) return std::nullopt;
  return v;
}

std::optional<long long> parseWhole(std::string_view text, long long min, long long max) {
  std::optional<long long> v = parseAll<long long>(text);
  if (!v || *v < min || *v > max) return std::nullopt;
  return v;
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  // from_chars of an unsigned refuses a sign, so "-5" never wraps around.
  return parseAll<std::uint64_t>(text);
}

std::string formatNumber(double value) {
  std::ostringstream s;
  s << std::setprecision(15) << value;  // 3153600000, not 3.1536e+09
  return s.str();
}

}  // namespace app
