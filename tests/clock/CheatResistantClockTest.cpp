// The cheat-resistant clock over a device whose clocks the test sets: runs that share one
// preference store, as the game's runs share a data folder.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock/CheatResistantClock.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/core/LogCapture.h"

using namespace engine;

namespace {

constexpr double kDay = 86400;
constexpr double kWall = 1767268800;  // 2026-01-01T12:00:00 UTC
const char* const kKey = CheatResistantClock::kAnchorKey;

class StubDevice final : public DeviceClock {
 public:
  DeviceReading now{kWall, 1000, 0};
  std::optional<std::string> id;
  DeviceReading read() const override { return now; }
  const std::optional<std::string>& bootId() const override { return id; }
};

class ScriptedSource final : public TimeSource {
 public:
  ScriptedSource(int pollsBeforeAnswer, TimeAnswer answer, int* polls)
      : wait_(pollsBeforeAnswer), answer_(std::move(answer)), polls_(polls) {}
  std::optional<TimeAnswer> poll() override {
    ++*polls_;
    if (wait_-- > 0) return std::nullopt;
    return answer_;
  }

 private:
  int wait_;
  TimeAnswer answer_;
  int* polls_;
};

// One data folder's store, and the runs of the game on it.
struct Profile {
  PreferenceStore plain{""};
  VerifiedPreferenceStore prefs{plain, std::vector<unsigned char>(32, 7)};
  StubDevice device;
  LocalClock local;
  std::vector<std::string> anchorWrites;

  Profile() {
    plain.setWriteListener([this](std::string_view key, const PrefValue& v) {
      if (key == kKey) anchorWrites.push_back(std::get<std::string>(v));
    });
  }

  // A run that starts at the device's current reading, plays `seconds` and ends.
  std::unique_ptr<CheatResistantClock> begin() {
    auto clock = std::make_unique<CheatResistantClock>(prefs, device, local);
    clock->start();
    return clock;
  }
  void play(CheatResistantClock& clock, double seconds) {
    device.now.wallUtc += seconds;
    device.now.uptime += seconds;
    clock.update();
  }
  void run(double seconds) {
    auto clock = begin();
    play(*clock, seconds);
    clock->finish();
  }
  // Between runs: the wall clock moved by `wall`, the device ran for `uptime` more (or, with
  // `rebootedTo`, started again and has been up that long).
  void gap(double wall, double uptime, std::optional<double> rebootedTo = std::nullopt) {
    device.now.wallUtc += wall;
    device.now.uptime = rebootedTo ? *rebootedTo : device.now.uptime + uptime;
  }
};

}  // namespace

TEST(CheatResistantClock, MovingTheWallClockInOneBootMovesNothing) {
  struct Case {
    const char* what;
    double wallMoved, uptimePassed;
    double localMoved;  // since the end of the first run
  };
  const Case cases[] = {
      {"a day ahead, a minute later", kDay + 60, 60, 60},
      {"a day back, a minute later", -kDay + 60, 60, 60},
      {"a real day later, wall untouched", kDay, kDay, kDay},
      {"a real day later, wall set back", -kDay, kDay, kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile p;
    p.run(30);
    const double ended = p.local.now();
    EXPECT_DOUBLE_EQ(ended, kWall + 30);
    p.gap(c.wallMoved, c.uptimePassed);
    auto clock = p.begin();
    EXPECT_EQ(clock->origin(), AnchorOrigin::SameBoot);
    EXPECT_DOUBLE_EQ(p.local.now(), ended + c.localMoved);
    p.play(*clock, 5);
    EXPECT_DOUBLE_EQ(p.local.now(), ended + c.localMoved + 5) << "and goes on with the time since boot";
  }
}

TEST(CheatResistantClock, AfterARebootTheWallClockButNeverEarlierThanTheLastTrustedTime) {
  struct Case {
    const char* what;
    double wallMoved;
    double local;  // at the start of the second run
  };
  const Case cases[] = {
      {"wall clock later", kDay, kWall + 30 + kDay},
      {"wall clock earlier", -kDay, kWall + 30},
      {"wall clock an hour earlier than the last trusted time", -3600, kWall + 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile p;
    p.device.id = "aaaa";
    p.run(30);
    p.gap(c.wallMoved, 0, 20);
    p.device.id = "bbbb";
    auto clock = p.begin();
    EXPECT_EQ(clock->origin(), AnchorOrigin::Reboot);
    EXPECT_DOUBLE_EQ(p.local.now(), c.local);
  }
  // A new boot id is a reboot even when the device has since been up longer.
  Profile p;
  p.device.id = "aaaa";
  p.run(30);
  p.gap(2 * kDay, 0, 9000);
  p.device.id = "bbbb";
  EXPECT_EQ(p.begin()->origin(), AnchorOrigin::Reboot);
  EXPECT_DOUBLE_EQ(p.local.now(), kWall + 30 + 2 * kDay);
}

TEST(CheatResistantClock, AnEditedAnchorIsNotTrusted) {
  struct Case {
    const char* what;
    bool keepOldDigest;  // the value edited in the database, its digest left as it was
  };
  for (const Case& c : {Case{"written plainly", false}, Case{"value edited under the old digest", true}}) {
    SCOPED_TRACE(c.what);
    Profile p;
    p.run(30);
    // Ten days ahead, as if the device had been up all that time.
    const std::string forged = encodeAnchor({kWall + 10 * kDay, 1030, ""});
    if (c.keepOldDigest) {
      ASSERT_TRUE(p.plain.setWithDigest(kKey, forged, *p.plain.digest(kKey)));
    } else {
      ASSERT_TRUE(p.plain.setString(kKey, forged));
    }
    p.gap(kDay, 60);  // the wall clock a day ahead too
    engine::testing::LogCapture log;
    auto clock = p.begin();
    EXPECT_EQ(log.count({"clock anchor", "digest"}), 1);
    EXPECT_EQ(log.warnings.size(), 1u);
    EXPECT_EQ(clock->origin(), AnchorOrigin::FirstStart);
    EXPECT_DOUBLE_EQ(p.local.now(), kWall + 30 + kDay) << "the wall clock, not the forged anchor";
    EXPECT_TRUE(p.prefs.verify(kKey)) << "a trusted anchor is stored again";
  }
}

TEST(CheatResistantClock, StoresItsAnchorAtStartEveryFiveMinutesAndAtTheEnd) {
  Profile p;
  auto clock = p.begin();
  ASSERT_EQ(p.anchorWrites.size(), 1u);
  EXPECT_EQ(p.anchorWrites[0], "1767268800.000 1000.000");
  p.play(*clock, 299);
  EXPECT_EQ(p.anchorWrites.size(), 1u);
  p.play(*clock, 1);
  ASSERT_EQ(p.anchorWrites.size(), 2u);
  EXPECT_EQ(p.anchorWrites[1], "1767269100.000 1300.000");
  p.play(*clock, 299.5);
  EXPECT_EQ(p.anchorWrites.size(), 2u);
  p.play(*clock, 0.25);
  clock->finish();
  ASSERT_EQ(p.anchorWrites.size(), 3u);
  EXPECT_EQ(p.anchorWrites[2], "1767269399.750 1599.750");
  EXPECT_TRUE(p.prefs.verify(kKey));
}

TEST(CheatResistantClock, LocalTimeIsTrustedTimeInTheZoneOfNow) {
  Profile p;
  p.device.now.zoneOffset = 3600;
  p.run(0);
  EXPECT_DOUBLE_EQ(p.local.now(), kWall + 3600);
  // Flown five zones west, an hour later: an hour passed, the local time is the new zone's.
  p.gap(3600, 3600);
  p.device.now.zoneOffset = -4 * 3600;
  auto clock = p.begin();
  EXPECT_DOUBLE_EQ(clock->trustedUtc(), kWall + 3600);
  EXPECT_DOUBLE_EQ(p.local.now(), kWall + 3600 - 4 * 3600);
}

TEST(CheatResistantClock, TheNetworksAnswerCorrectsTrustedTimeBetweenFrames) {
  struct Case {
    const char* what;
    TimeAnswer answer;
    double localAfter;  // after the answer's frame, 3 s into the run
    size_t anchorWrites;
    int warnings;
  };
  const Case cases[] = {
      {"an hour ahead", {kWall + 3 + 3600, {}}, kWall + 3 + 3600, 2, 0},
      {"a day behind", {kWall + 3 - kDay, {}}, kWall + 3 - kDay, 2, 0},
      {"within the tolerance", {kWall + 3 + 1.5, {}}, kWall + 3, 1, 0},
      {"offline", {std::nullopt, "the time server did not answer: timeout"}, kWall + 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Profile p;
    int polls = 0;
    engine::testing::LogCapture log;
    auto clock = p.begin();
    clock->setTimeSource(std::make_unique<ScriptedSource>(2, c.answer, &polls));
    p.play(*clock, 1);
    p.play(*clock, 1);
    EXPECT_DOUBLE_EQ(p.local.now(), kWall + 2) << "nothing changes while the answer is on its way";
    p.play(*clock, 1);
    EXPECT_DOUBLE_EQ(p.local.now(), c.localAfter);
    EXPECT_EQ(p.anchorWrites.size(), c.anchorWrites) << "a correction is stored at once";
    EXPECT_EQ(static_cast<int>(log.warnings.size()), c.warnings);
    EXPECT_EQ(log.count({"did not answer", "goes on from the device's time since boot"}), c.warnings);
    p.play(*clock, 1);
    EXPECT_DOUBLE_EQ(p.local.now(), c.localAfter + 1);
    EXPECT_EQ(polls, 3) << "one answer, then the source is done";
  }
}
