// Opens the real game window under a virtual X server, plays level 1 from scripted input
// and checks that it closed cleanly with the level solved. Skipped without xvfb-run.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../game/SimulateHarness.h"
#include "engine/storage/InstanceLock.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;
using namespace vx::testing;

TEST(WindowSmoke, PlaysOneLevelFromScriptedInputAndExitsCleanly) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;  // for its temporary folder and level file
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  fs::path input = sim.dir() / "taps.jsonl";
  // The splash shows for 1.2 s, then the clock scales in for 0.3 s.
  std::ofstream(input) << tap(2.6, {1.5f, -3}) << "\n";
  fs::path log = sim.dir() / "window.out";
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 720x1280x24' '" +
                    std::string(VX_VANTORIX_BIN) + "' --data-dir '" + sim.common.dataDir.string() + "' --levels '" +
                    sim.common.levelsFile->string() + "' --level 1 --play-input '" + input.string() +
                    "' --quit-after 5 > '" + log.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::ifstream out(log);
  std::string text((std::istreambuf_iterator<char>(out)), {});
  ASSERT_EQ(WEXITSTATUS(status), 0) << text;
  engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
  EXPECT_EQ(prefs.getString("LevelSolved"), "1;") << text;
  EXPECT_TRUE(fs::exists(sim.common.dataDir / "vantorix.log"));
}

// Yes to the menu's exit question closes the window long before --quit-after would.
TEST(WindowSmoke, YesToTheExitQuestionClosesTheWindow) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  fs::path input = sim.dir() / "quit.jsonl";
  // The splash shows for 1.2 s; the menu's back key asks, button 0 is yes.
  std::ofstream(input) << R"({"t":2.0,"key":"back"})"
                       << "\n"
                       << R"({"t":2.5,"alert":0})"
                       << "\n";
  fs::path log = sim.dir() / "window.out";
  std::string cmd =
      "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 720x1280x24' '" +
      std::string(VX_VANTORIX_BIN) + "' --data-dir '" + sim.common.dataDir.string() + "' --levels '" +
      sim.common.levelsFile->string() + "' --play-input '" + input.string() + "' --quit-after 30 > '" + log.string() +
      "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  std::ifstream file(sim.common.dataDir / "vantorix.log");
  std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("leaving the game at the player's request"), std::string::npos) << text;
  EXPECT_NE(text.find("closing the window at the game's request"), std::string::npos) << text;
}

// A second game on a held profile says so in the window and leaves with exit 3 once read.
TEST(WindowSmoke, SecondGameOnTheProfileShowsItsAlertAndLeaves) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
  engine::InstanceLock first;
  ASSERT_EQ(first.acquire(sim.common.dataDir), engine::InstanceLock::Result::Acquired);
  fs::path input = sim.dir() / "read.jsonl";
  std::ofstream(input) << R"({"t":1.0,"alert":0})"
                       << "\n";
  fs::path out = sim.dir() / "window.out";
  std::string cmd =
      "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 720x1280x24' '" +
      std::string(VX_VANTORIX_BIN) + "' --data-dir '" + sim.common.dataDir.string() + "' --levels '" +
      sim.common.levelsFile->string() + "' --play-input '" + input.string() + "' --quit-after 30 > '" + out.string() +
      "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::ifstream file(out);
  std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(WEXITSTATUS(status), 3) << text;
  EXPECT_NE(text.find("another game is running with the data folder"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(sim.common.dataDir / "prefs.db")) << "the second game opened the profile";
}
