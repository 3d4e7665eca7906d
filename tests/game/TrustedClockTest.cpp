// The daily calendar over runs of the menu on one data folder, with the device's clocks
// given as --now and --uptime: moving the wall clock a day ahead between runs does not
// open the next day, a real day of time since boot does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"

using namespace vx::testing;

TEST(TrustedClock, DailyCalendarOpensAfterARealDayNotAMovedClock) {
  struct Run {
    const char* what;
    const char* now;   // the device's wall clock
    double uptime;     // the device's time since boot
    int gems;          // balance after the run
    int day;           // "num_day" after the run
    const char* next;  // "next_reward_time" after the run
  };
  const Run runs[] = {
      {"first opening", "2026-03-02T10:00", 1000, 5, 1, "2026-03-03 09:00:00"},
      {"clock a day ahead, a minute later", "2026-03-03T10:00", 1060, 5, 1, "2026-03-03 09:00:00"},
      {"two days ahead, a minute later", "2026-03-04T10:00", 1120, 5, 1, "2026-03-03 09:00:00"},
      {"set back, but a real day later", "2026-03-02T10:00", 1000 + 86400, 10, 2, "2026-03-04 09:00:00"},
  };
  Simulator sim;
  seedPrefs(sim, {}, {{"MaxLevelSolved", 9}});
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    sim.common.now = app::parseLocalDateTime(r.now);
    sim.common.uptime = r.uptime;
    app::SimulateOptions o;
    o.scene = "FirstScene";
    o.level = 0;
    o.seconds = 1.5;
    SimRun run = sim.run(o, {click(0.3, "btnDaily"), click(0.6, "btnClaim")});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.prefInt("GEMS", 0), r.gems);
    EXPECT_EQ(run.prefInt("num_day"), r.day);
    EXPECT_EQ(run.prefString("next_reward_time"), r.next);
  }
}
