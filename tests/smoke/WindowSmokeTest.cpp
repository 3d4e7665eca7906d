// Opens the real game window under a virtual X server and plays it from scripted input:
// a level solved, the exit question answered, a second game on a held profile. Skipped
// without xvfb-run.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../game/SimulateHarness.h"
#include "engine/clock/DeviceClock.h"
#include "engine/clock/TrustedTime.h"
#include "engine/storage/InstanceLock.h"
#include "engine/storage/PreferenceStore.h"

namespace fs = std::filesystem;
using namespace vx::testing;

namespace {

struct WindowRun {
  int exitCode = -1;
  std::string output;  // the program's stdout and stderr
  std::string log;     // vantorix.log of the data folder
};

bool haveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// A level file of one straight shot, in the simulator's folders.
void oneLevel(Simulator& sim) {
  sim.setLevels({levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}})});
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The window with these input lines and arguments; the splash shows for 1.2 s.
WindowRun runWindow(Simulator& sim, const std::vector<std::string>& lines, const std::string& args,
                    const std::string& env = "") {
  fs::path input = sim.dir() / "input.jsonl";
  {
    std::ofstream script(input);
    for (const std::string& l : lines) script << l << "\n";
  }
  fs::path out = sim.dir() / "window.out";
  fs::path status = sim.dir() / "window.status";
  fs::remove(status);
  // A cross build starts the program through its emulator (VX_EMULATOR is empty natively).
  const std::string program = VX_EMULATOR "'" + std::string(VX_VANTORIX_BIN) + "'";
  // The program's own exit status goes to a file: xvfb-run's exit status is its own once
  // its clean-up fails (5), which has happened on a loaded machine after a clean run.
  fs::path wrapper = sim.dir() / "window.sh";
  {
    std::ofstream sh(wrapper);
    sh << program << " --data-dir '" << sim.common.dataDir.string() << "' --levels '" << sim.common.levelsFile->string()
       << "' --play-input '" << input.string() << "' " << args << "\n"
       << "echo $? > '" << status.string() << "'\n";
  }
  // xvfb-run's temporary folder sits in the test's own folder, away from other runs.
  std::string cmd = env + " TMPDIR='" + sim.dir().string() +
                    "' ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s '-screen 0 "
                    "720x1280x24' sh '" +
                    wrapper.string() + "' > '" + out.string() + "' 2>&1";
  int shell = std::system(cmd.c_str());
  WindowRun r;
  r.output = readAll(out);
  if (std::string code = readAll(status); !code.empty()) {
    r.exitCode = std::stoi(code);
  } else {
    r.exitCode = WIFEXITED(shell) ? WEXITSTATUS(shell) : -1;
    r.output += "(the program did not finish under xvfb-run: exit status " + std::to_string(r.exitCode) + ")\n";
  }
  r.log = readAll(sim.common.dataDir / "vantorix.log");
  return r;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(WindowSmoke, PlaysOneLevelFromScriptedInputAndExitsCleanly) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;  // for its temporary folder and level file
  oneLevel(sim);
  // The play scene's clock scales in for 0.3 s after the splash.
  WindowRun r = runWindow(sim, {tap(2.6, {1.5f, -3})}, "--level 1 --quit-after 5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
  EXPECT_EQ(prefs.getString("LevelSolved"), "1;") << r.output;
  EXPECT_TRUE(contains(r.log, "first frame shown")) << r.log;
}

// --trace follows a window run as simulate's lines (the browser test waits on them), and
// the next start names the levels the profile has solved.
TEST(WindowSmoke, TracePrintsTheRunAndTheNextStartReadsTheSolvedLevels) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  oneLevel(sim);
  WindowRun first = runWindow(sim, {tap(2.6, {1.5f, -3})}, "--level 1 --quit-after 5 --trace");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(contains(first.output, R"("event":"pref","key":"LevelSolved","value":"1;"})")) << first.output;
  EXPECT_TRUE(contains(first.output, R"("event":"GameStateChanged","new":"LevelCompleted")")) << first.output;
  EXPECT_TRUE(contains(first.log, R"(profile: levels solved "")")) << first.log;

  WindowRun second = runWindow(sim, {}, "--level 1 --quit-after 1");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(contains(second.log, R"(profile: levels solved "1;")")) << second.log;
  EXPECT_FALSE(contains(second.output, R"("event":)")) << "no trace without --trace: " << second.output;
}

// Yes to the menu's exit question closes the window long before --quit-after would.
TEST(WindowSmoke, YesToTheExitQuestionClosesTheWindow) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  oneLevel(sim);
  // The menu's back key asks; button 0 is yes.
  WindowRun r = runWindow(sim, {R"({"t":2.0,"key":"back"})", R"({"t":2.5,"alert":0})"}, "--quit-after 30");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.log, "leaving the game at the player's request")) << r.log;
  EXPECT_TRUE(contains(r.log, "closing the window at the game's request")) << r.log;
}

// A second game on a held profile says so in the window and leaves with exit 3 once read.
TEST(WindowSmoke, SecondGameOnTheProfileShowsItsAlertAndLeaves) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  oneLevel(sim);
  engine::InstanceLock first;
  ASSERT_EQ(first.acquire(sim.common.dataDir), engine::InstanceLock::Result::Acquired);
  WindowRun r = runWindow(sim, {R"({"t":1.0,"alert":0})"}, "--quit-after 30");
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_TRUE(contains(r.output, "another game is running with the data folder")) << r.output;
  EXPECT_FALSE(fs::exists(sim.common.dataDir / "prefs.db")) << "the second game opened the profile";
}

// --now and --uptime are the device's clocks for the whole run, advancing in real time
// (the window once went back to the system's time after its first frame).
TEST(WindowSmoke, GivenClocksHoldForTheWholeRun) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  oneLevel(sim);
  WindowRun r = runWindow(sim, {}, "--now 2031-05-04T10:00:00 --uptime 1000 --quit-after 2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
  std::optional<engine::ClockAnchor> anchor = engine::decodeAnchor(prefs.getString("CLOCK_ANCHOR"));
  ASSERT_TRUE(anchor) << prefs.getString("CLOCK_ANCHOR");
  const double localAtEnd = anchor->utc + engine::zoneOffsetAt(anchor->utc);
  const double localAtStart = *app::parseLocalDateTime("2031-05-04T10:00:00");
  // The run lasted its 2 s, and less than the harness's time limit.
  EXPECT_GE(localAtEnd - localAtStart, 2);
  EXPECT_LT(localAtEnd - localAtStart, 120);
  EXPECT_NEAR(anchor->uptime - 1000, localAtEnd - localAtStart, 0.01) << "both clocks ran alike";
  EXPECT_TRUE(anchor->bootId.empty()) << "a given uptime is not this boot's";
}

// The time server is asked only over HTTPS; the refusal is one log line and play goes on.
TEST(WindowSmoke, TimeServerOtherThanHttpsIsRefused) {
  if (!haveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
  Simulator sim;
  oneLevel(sim);
  WindowRun r = runWindow(sim, {}, "--quit-after 1.5", "VANTORIX_TIME_URL=http://time.invalid/");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(contains(r.log, "the time server address uses http, not https; not asking it")) << r.log;
  engine::PreferenceStore prefs(sim.common.dataDir / "prefs.db");
  std::optional<engine::ClockAnchor> anchor = engine::decodeAnchor(prefs.getString("CLOCK_ANCHOR"));
  ASSERT_TRUE(anchor) << "the boot-based clock goes on";
  const bool bootIdKnown = fs::exists("/proc/sys/kernel/random/boot_id");
  EXPECT_EQ(anchor->bootId.empty(), !bootIdKnown) << "the real boot's id, where there is one";
}
