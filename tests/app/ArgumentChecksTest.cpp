/*
 * Tables of texts pin down what the three argument parsers accept. Each row pairs a text with its
 * expected value, or with an empty optional where the text must be refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "app/ArgumentChecks.h"

namespace app {
namespace {

TEST(ArgumentChecks, SecondsAreFiniteDecimalsInRange) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Both ends of the range are valid: 0 and 86400 pass, -1 and 86400.5 do not. Trailing text such
  // as "1s" refuses the whole argument instead of yielding 1.
  const Case cases[] = {
      {"0", 0},    {"2", 2},     {"0.25", 0.25}, {"1e3", 1000},   {"86400", 86400}, {"nan", {}},  {"NaN", {}},
      {"inf", {}}, {"-inf", {}}, {"-1", {}},     {"86400.5", {}}, {"1e400", {}},    {"0x10", {}}, {"", {}},
      {" 1", {}},  {"1 ", {}},   {"+1", {}},     {"1s", {}},      {"1,5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSeconds(c.text, 86400), c.value) << '"' << c.text << '"';
}

TEST(ArgumentChecks, WholeNumbersAreDecimalAndInRange) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  };
  // "010" must give 10, not octal 8, and exponents are refused here although parseSeconds takes
  // them.
  const Case cases[] = {
      {"1", 1},
      {"010", 10},
      {"1000", 1000},
      {"0", {}},
      {"1001", {}},
      {"-5", {}},
      {"0x3c", {}},
      {"1.0", {}},
      {"1e2", {}},
      {"", {}},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWhole(c.text, 1, 1000), c.value) << '"' << c.text << '"';
}

TEST(ArgumentChecks, SeedsCoverEveryUnsigned64BitValueAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  // One past the maximum must fail, not wrap to 0.
  const Case cases[] = {
      {"0", 0u},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", {}},
      {"99999999999999999999999", {}},
      {"-5", {}},
      {"-0", {}},
      {"0x10", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSeed(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace app
