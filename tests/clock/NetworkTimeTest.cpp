// The network's second opinion without the network: the Date header's form, and the
// addresses refused before anything is sent. And the device clock's given start values.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/clock/DeviceClock.h"
#include "engine/clock/NetworkTime.h"

using namespace engine;

// The header must match the fixed layout to the character, including case, the two-digit day and
// the lack of trailing space, and must also name a real date with the right weekday.
TEST(NetworkTime, ReadsOnlyTheImfFixdateForm) {
  struct Case {
    const char* header;
    std::optional<double> utc;
  };
  // The epoch row expects 0, which is a valid time and differs from no value. The row for 31 April
  // carries the weekday of 1 May 2024, so a parser that let the day roll over into the next month
  // would find the weekday correct.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
      {"Thu, 01 Jan 2026 12:00:00 GMT", 1767268800},
      {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
      {"Wed, 31 Dec 2025 23:59:60 GMT", 1767225600},  // a leap second: the next minute's first
      // The obsolete forms, and near misses.
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
      {"Sun Nov  6 08:49:37 1994", std::nullopt},
      {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},  // the 6th was a Sunday
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 gmt", std::nullopt},
      {"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Wed, 31 Apr 2024 12:00:00 GMT", std::nullopt},
      {"Thu, 29 Feb 2025 12:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:3x GMT", std::nullopt},
      {"Sun, 06 Nov 1969 08:49:37 GMT", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseHttpDate(c.header), c.utc) << '"' << c.header << '"';
}

TEST(NetworkTime, RefusesEveryAddressButHttpsBeforeSendingAnything) {
  struct Case {
    const char* url;
    const char* says;
  };
  const Case cases[] = {
      {"http://time.example.com/?key=secret", "uses http, not https"},
      {"ftp://time.example.com/", "uses ftp, not https"},
      {"file:///etc/passwd", "uses file, not https"},
      {"time.example.com", "not a web address"},
      {"", "not a web address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpsDateSource source(c.url);
    // Building the source sends nothing, so the address can still be refused at the first poll.
    EXPECT_FALSE(source.requested());
    // No value from poll can mean that the answer is still on its way. A refusal therefore comes
    // back as an answer with a problem text and no time.
    std::optional<TimeAnswer> answer = source.poll();
    ASSERT_TRUE(answer) << "refused at once";
    EXPECT_FALSE(answer->utc);
    EXPECT_NE(answer->problem.find(c.says), std::string::npos) << answer->problem;
    EXPECT_EQ(answer->problem.find("secret"), std::string::npos) << "the address itself is not logged";
    EXPECT_FALSE(source.poll()) << "one answer only";
  }
}

TEST(DeviceClock, GivenStartValuesHoldAndAdvanceInRealTime) {
  const double localStart = 1767268800;
  SystemDeviceClock given(localStart, 500);
  DeviceReading r = given.read();
  // The start value is local time but the reading is UTC, so the zone offset is added back before
  // comparing. The 60 s allowance covers a slow machine.
  EXPECT_NEAR(r.wallUtc + zoneOffsetAt(r.wallUtc), localStart, 60) << "--now stays the wall clock, in the zone";
  EXPECT_GE(r.uptime, 500);
  EXPECT_LT(r.uptime, 560);
  EXPECT_FALSE(given.bootId()) << "a given uptime is not this boot's";
  DeviceReading later = given.read();
  // Equal readings are allowed, as two reads may fall within one tick of the clock.
  EXPECT_GE(later.uptime, r.uptime);
  EXPECT_GE(later.wallUtc - r.wallUtc, 0);

  // This clock takes its elapsed time from the caller, so exact comparison works: 3600 + 2.5 =
  // 3602.5. Its zone offset is 0, which makes UTC and local time the same number.
  FrameDeviceClock frames(localStart, 3600);
  frames.setElapsed(2.5);
  DeviceReading f = frames.read();
  EXPECT_EQ(f.wallUtc, localStart + 2.5);
  EXPECT_EQ(f.uptime, 3602.5);
  EXPECT_EQ(f.zoneOffset, 0);
}
