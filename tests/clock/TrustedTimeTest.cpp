// The trusted-time rule on its own: which anchor a run starts from, given the stored one
// and what the device says, and the stored form of an anchor.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/clock/TrustedTime.h"

using namespace engine;

namespace {

constexpr double kDay = 86400;
constexpr double kLast = 1767268800;  // the stored trusted time
// Says that trusted time was kLast when the device had been up for 5000 s in boot aaaa-1111.
const ClockAnchor kStored{kLast, 5000, "aaaa-1111"};

const char* name(AnchorOrigin o) {
  switch (o) {
    case AnchorOrigin::FirstStart: return "first start";
    case AnchorOrigin::SameBoot: return "same boot";
    case AnchorOrigin::Reboot: return "reboot";
  }
  // Reached only by a value outside the enum. Without a default label the compiler can warn when
  // an origin is added and not named here.
  return "?";
}

}  // namespace

TEST(TrustedTime, SameBootFollowsTheTimeSinceBootRebootTheWallClockButNeverBack) {
  struct Case {
    const char* what;
    double wall, uptime;
    std::optional<std::string> bootId;
    double trusted;
    AnchorOrigin origin;
  };
  // In the same boot the trusted time is the stored time plus the growth in uptime: 5060 - 5000
  // gives kLast + 60 wherever the wall clock stands. After a reboot it is the later of wall clock
  // and stored time. Differing boot ids mean a reboot even at uptime 9000; with no id to compare,
  // an uptime below the stored one, such as 4999, decides.
  const Case cases[] = {
      {"wall a day ahead, a minute later", kLast + kDay, 5060, "aaaa-1111", kLast + 60, AnchorOrigin::SameBoot},
      {"wall a day back, a minute later", kLast - kDay, 5060, "aaaa-1111", kLast + 60, AnchorOrigin::SameBoot},
      {"a real day later", kLast + kDay, 5000 + kDay, "aaaa-1111", kLast + kDay, AnchorOrigin::SameBoot},
      {"boot id unknown now", kLast + kDay, 5060, std::nullopt, kLast + 60, AnchorOrigin::SameBoot},
      {"same uptime", kLast + 7, 5000, "aaaa-1111", kLast, AnchorOrigin::SameBoot},
      {"rebooted, wall later", kLast + kDay, 30, "bbbb-2222", kLast + kDay, AnchorOrigin::Reboot},
      {"rebooted, wall earlier", kLast - kDay, 30, "bbbb-2222", kLast, AnchorOrigin::Reboot},
      {"rebooted, then up longer", kLast + 3 * kDay, 9000, "bbbb-2222", kLast + 3 * kDay, AnchorOrigin::Reboot},
      {"smaller uptime, no boot id", kLast + 2 * kDay, 4999, std::nullopt, kLast + 2 * kDay, AnchorOrigin::Reboot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResolvedAnchor r = resolveAnchor(kStored, {c.wall, c.uptime, 0}, c.bootId);
    // One side is a std::string so that the text is compared; two char pointers would be compared
    // by address.
    EXPECT_EQ(name(r.origin), std::string(name(c.origin)));
    EXPECT_DOUBLE_EQ(r.anchor.utc, c.trusted);
    EXPECT_DOUBLE_EQ(r.anchor.uptime, c.uptime) << "re-anchored at this reading";
    // An unknown boot id is stored as empty; the earlier id is not carried over.
    EXPECT_EQ(r.anchor.bootId, c.bootId.value_or(""));
  }
}

TEST(TrustedTime, FirstStartTakesTheWallClock) {
  // With no stored anchor there is no lower bound, so even a wall clock a day before kLast is
  // taken as it is.
  ResolvedAnchor r = resolveAnchor(std::nullopt, {kLast - kDay, 12, 0}, std::nullopt);
  EXPECT_EQ(r.origin, AnchorOrigin::FirstStart);
  EXPECT_EQ(r.anchor, (ClockAnchor{kLast - kDay, 12, ""}));
}

TEST(TrustedTime, AnchorTextRoundTripsAndRefusesAnythingElse) {
  // The fractions are exact both in binary and in the three decimals of the text, so equality can
  // be strict. An empty boot id is left out of the text, and zeros are valid values.
  for (const ClockAnchor& a : {ClockAnchor{1767268800.25, 3600.5, ""}, ClockAnchor{0, 0, "0f3c-77ab"}}) {
    std::optional<ClockAnchor> back = decodeAnchor(encodeAnchor(a));
    ASSERT_TRUE(back) << encodeAnchor(a);
    EXPECT_EQ(*back, a);
  }
  // Exactly one space separates the fields, so a trailing space announces a boot id that then is
  // missing. 1e999 is too large for a double.
  for (const char* bad : {"", "1767268800", "1767268800 nan", "1767268800 -1", "x 3600", "1 2 3 4", "1  2",
                          "1 2 not-hex!", "1 2 " /* a boot id of nothing */, "1e999 2", "0x10 2"})
    EXPECT_FALSE(decodeAnchor(bad)) << '"' << bad << '"';
}
