// How a run starts on a profile it cannot use as it is: another game holding the data
// folder, or a prefs.db that is damaged or cannot be opened. The player hears of it once,
// and the profile on disk is never lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../game/SimulateHarness.h"
#include "engine/storage/InstanceLock.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;
using namespace vx::testing;

namespace {

// Half a second of level 1 is enough here, as both tests look only at what happens when a run
// starts.
app::SimulateOptions shortRun() {
  app::SimulateOptions o;
  o.level = 1;
  o.seconds = 0.5;
  return o;
}

// A file that cannot be opened gives an empty string, so comparing two reads proves something only
// if the file is known to exist. The test below writes prefs.db first for that reason.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ProfileStart, SecondGameOnTheFolderLeavesWithExitThreeAndTouchesNothing) {
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  {
    // The block closes this store before the file's bytes are read and before a run opens the same
    // database.
    engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
    ASSERT_TRUE(prefs.setInt("GEMS", 30));
  }
  const std::string before = readAll(sim.common.dataDir / "prefs.db");
  // Stands in for the first game: the lock is held by this test while the simulated run tries to
  // take it.
  engine::InstanceLock first;
  ASSERT_EQ(first.acquire(sim.common.dataDir), engine::InstanceLock::Result::Acquired);

  SimRun blocked = sim.run(shortRun());
  EXPECT_EQ(blocked.exitCode, 3);
  EXPECT_NE(blocked.errors.find("another game is running with the data folder"), std::string::npos) << blocked.errors;
  EXPECT_EQ(readAll(sim.common.dataDir / "prefs.db"), before);
  EXPECT_FALSE(fs::exists(sim.common.dataDir / "verify.key")) << "the second game made a key of its own";

  // With the lock gone, the same folder must start normally and still hold the 30 gems, so the
  // refusal was down to the lock alone.
  first.release();
  SimRun after = sim.run(shortRun());
  EXPECT_EQ(after.exitCode, 0) << after.errors;
  EXPECT_EQ(after.prefInt("GEMS"), 30);
}

TEST(ProfileStart, DamagedOrUnopenableProfileIsToldOnceOnTheFirstFrame) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& dataDir);
    const char* title;  // of the one alert; empty: none
  };
  // The damaged file is 4096 bytes that are no SQLite database. In the last case a directory takes
  // the file's name, so there is nothing that could be opened as a database. Each case must still
  // run to exit code 0.
  const Case cases[] = {
      {"sound profile", [](const fs::path&) {}, ""},
      {"damaged file",
       [](const fs::path& d) { std::ofstream(d / "prefs.db", std::ios::binary) << std::string(4096, '\x5a'); },
       "Progress repaired"},
      {"cannot be opened", [](const fs::path& d) { fs::create_directories(d / "prefs.db"); }, "Progress unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new simulator for each case, prepared before the run because the profile is examined at
    // start-up.
    Simulator sim;
    sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
    c.prepare(sim.common.dataDir);
    SimRun r = sim.run(shortRun());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::vector<Json> alerts = r.events("alert");
    if (*c.title == '\0') {
      EXPECT_TRUE(alerts.empty());
    } else {
      // Exactly one alert, checked before alerts[0] is read; a second one would mean the player is
      // told twice.
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0]["title"], c.title);
      EXPECT_EQ(alerts[0]["buttons"], Json::array({"OK"}));
    }
  }
}
