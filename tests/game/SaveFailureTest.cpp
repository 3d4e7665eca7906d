// Spending and granting act only on a write that reached the disk. With the disk failing
// from the flow's first write on, a purchase, a daily claim, free gems and a solved level
// change nothing (no cash sound, no reveal, the balance as it was, after a restart too)
// and the player is told once with the native alert.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "tests/storage/FaultVfs.h"

using namespace vx::testing;

namespace {

// Every store of the run goes through the failing VFS while this lives.
class FailingDisk {
 public:
  FailingDisk() {
    sqlite3_vfs_register(sqlite3_vfs_find(storage_test::FaultVfs::name()), 1);
    storage_test::FaultPlan full;
    full.failAt = 1;
    full.sticky = true;
    full.writeError = SQLITE_FULL;
    full.count = storage_test::FaultPlan::Count::Writes;
    storage_test::FaultVfs::arm(full);
  }
  ~FailingDisk() {
    storage_test::FaultVfs::disarm();
    sqlite3_vfs_register(sqlite3_vfs_find("unix"), 1);
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;
};

SimRun inMenu(Simulator& sim, const std::vector<std::string>& clicks, const char* now = nullptr) {
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  if (now) sim.common.now = app::parseLocalDateTime(now);
  std::vector<std::string> input;
  double t = 0.5;
  for (const std::string& c : clicks) {
    input.push_back(click(t, c));
    t += 0.5;
  }
  o.seconds = t + 2;
  o.dumpAt = {t + 1.9};
  return sim.run(o, input);
}

int notSavedAlerts(const SimRun& r) {
  int n = 0;
  for (const Json& a : r.events("alert")) n += a["title"] == "Not saved";
  return n;
}

}  // namespace

TEST(SaveFailure, MenuFlowsChangeNothingAndSaySo) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    std::vector<std::string> clicks;
    const char* grantKey;  // what the flow would have written
    const char* sound;     // what it would have played
  };
  const Case cases[] = {
      {"purchase", {{"GEMS", 10}}, {"btnStore", "StoreSlot_1", "acceptButton"}, "Char_1", "cashSound"},
      {"daily claim",
       {{"GEMS", 3}, {"MaxLevelSolved", 9}, {"enable_reward", 1}, {"num_day", 0}, {"num_week", 0}},
       {"btnDaily", "btnClaim"},
       "num_day",
       nullptr},
      {"free gems", {{"GEMS", 3}, {"MaxLevelSolved", 1}}, {"btnFreeGems", "btnFreeGemsAccept"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, {}, c.stored);
    SimRun r;
    {
      FailingDisk disk;
      r = inMenu(sim, c.clicks, "2026-03-03T10:00:00");
    }
    EXPECT_EQ(notSavedAlerts(r), 1);
    if (c.sound) {
      EXPECT_EQ(r.soundCount(c.sound), 0);
    }
    EXPECT_FALSE(lastDump(r)["bfdPanel"]) << "a reveal of what was not bought";
    // After a restart: as before the flow.
    EXPECT_EQ(r.prefInt("GEMS"), c.stored.at("GEMS"));
    if (c.grantKey) {
      EXPECT_EQ(r.prefInt(c.grantKey, 0), c.stored.count(c.grantKey) ? c.stored.at(c.grantKey) : 0);
    }
    // The same flow on a working disk does what it should.
    SimRun working = inMenu(sim, c.clicks, "2026-03-03T10:00:00");
    EXPECT_EQ(notSavedAlerts(working), 0);
    EXPECT_NE(working.prefInt("GEMS"), c.stored.at("GEMS"));
  }
}

TEST(SaveFailure, SolvedLevelThatCannotBeRecordedSaysSoOnce) {
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  seedPrefs(sim, {}, {{"GEMS", 3}});  // a profile that opens well; its disk fills up later
  app::SimulateOptions o;
  o.level = 1;
  o.untilEnd = true;
  SimRun r;
  {
    FailingDisk disk;
    r = sim.run(o, {tap(0.8, {1.5f, -3})});
  }
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.summary()["state"], "LevelCompleted") << r.raw;
  EXPECT_EQ(notSavedAlerts(r), 1) << "told once, though several records failed";
  EXPECT_EQ(r.prefString("LevelSolved"), "<absent>");
  EXPECT_EQ(r.prefInt("MaxLevelSolved", 0), 0);
}
