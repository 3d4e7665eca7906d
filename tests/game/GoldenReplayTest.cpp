// Fixed attempts replayed through the headless runner, each checked against a hash
// (FNV-1a 64) of every byte it prints followed by every object's exact final transform.
// The trace rounds positions and angles; the exact floats after it also catch a build
// that rounds differently in the last bit (fused multiply-add, x87, an uninitialised
// value). The hashes must be the same on every machine and build type.
//
// After a change that is meant to alter the traces, run
//   VX_UPDATE_GOLDEN=1 build/asan/tests/game/vx_game_tests --gtest_filter='GoldenReplay.*'
// and paste the printed values into kGolden below. VX_GOLDEN_TRACES=DIR also writes each
// trace into DIR, to compare two builds line by line when their hashes differ.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "HudTestSupport.h"
#include "SimulateHarness.h"

using namespace vx::testing;

namespace {

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string drag(double t, engine::Vec2 from, engine::Vec2 to, double duration) {
  return Json{{"t", t}, {"drag", {{from.x, from.y}, {to.x, to.y}}}, {"duration", duration}}.dump();
}

struct Replay {
  const char* name;
  std::vector<std::string> levels;
  std::vector<std::string> input;
  std::string mode = "quest";
  double seconds = 8;
  std::vector<double> dumpAt;
};

// Each fixture reaches a different part of the game: turning and random barrels, a
// moving hazard, a bounce off the bottom wall, pick-ups, bullet time, the draggable
// barrel, an Endless run (seeded) and the end panel's buttons.
std::vector<Replay> replays() {
  return {
      {"turning barrels, a bounce and the star",
       {levelRecord(1,
                    {{.type = 9, .pos = {0, -3}, .shooting = true, .speed = 2},
                     {.type = 8, .pos = {0, -0.5f}},
                     {.type = 11, .pos = {0, 2}, .speed = 1.5f},
                     {.type = 12, .pos = {-1.5f, 3.5f}, .speed = 3, .dir = 1},
                     {.type = 14, .pos = {1, -4}},
                     {.type = 0, .pos = {1.8f, 0.5f}}},
                    4, 3)},
       {tap(0.3, {1.5f, -3}), tap(1.4, {1.5f, -3}), tap(2.6, {1.5f, -3}), tap(3.3, {1.5f, -3})},
       "quest",
       6,
       {0.5, 1.25, 2.0, 3.5, 5.0}},
      {"bullet time, then a moving saw",
       {levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true},
                        {.type = 6, .pos = {-1, 0.5f}, .move = {2, 0, 0}, .wait = 0.3f},
                        {.type = 0, .pos = {0, 3}}})},
       {tap(0.4, {0, -2}), tap(1.1, {1.5f, -3}), click(3.5, "btnRetry"), tap(5, {1.5f, -3})},
       "quest",
       7,
       {0.6, 1.3, 2.2, 4.5}},
      {"the draggable barrel and the end panel",
       {levelRecord(1, {{.type = 21, .pos = {0, -1}, .shooting = true}, {.type = 0, .pos = {-2, 1}}}),
        levelRecord(2, {{.type = 10, .pos = {0, -2}, .shooting = true, .speed = 2}, {.type = 0, .pos = {0, 2}}})},
       {drag(0.3, {0, -1}, {0, -1.3f}, 0.2), drag(1.2, {0, -1}, {0.3f, -1.3f}, 0.35), click(3.2, "btnNext"),
        tap(4.5, {1.5f, -3})},
       "quest",
       7,
       {0.4, 1.5, 2.5, 4.0, 5.0}},
      {"an Endless run",
       {},
       {tap(0.5, {1.5f, -3}), tap(1.3, {-1.5f, 3}), tap(2.1, {1.5f, -3}), tap(2.9, {0.5f, 1}), tap(3.7, {1.5f, -3})},
       "endless",
       6,
       {1.0, 3.0, 5.5}},
  };
}

// The hashes, in the order of replays().
constexpr uint64_t kGolden[] = {
    0x2820aeadd6db07ebull,  // turning barrels, a bounce and the star
    0x048ebf52a9705582ull,  // bullet time, then a moving saw
    0x167fd29556e52d6bull,  // the draggable barrel and the end panel
    0x0796ef168ae387a9ull,  // an Endless run
};

}  // namespace

TEST(GoldenReplay, TracesHashAsCommitted) {
  const bool update = std::getenv("VX_UPDATE_GOLDEN") != nullptr;
  const char* traces = std::getenv("VX_GOLDEN_TRACES");
  const std::vector<Replay> all = replays();
  ASSERT_EQ(all.size(), std::size(kGolden));
  for (size_t i = 0; i < all.size(); ++i) {
    const Replay& r = all[i];
    Simulator sim;
    if (!r.levels.empty()) sim.setLevels(r.levels);
    app::SimulateOptions o;
    o.mode = r.mode;
    o.seconds = r.seconds;
    o.dumpAt = r.dumpAt;
    SimRun run = sim.run(o, r.input);
    uint64_t hash = fnv1a64(run.raw + run.finalState);
    if (traces) {
      std::filesystem::create_directories(traces);
      std::ofstream(std::filesystem::path(traces) / ("replay" + std::to_string(i) + ".txt"), std::ios::binary)
          << run.raw << run.finalState;
    }
    if (update) {
      std::printf("    0x%016llxull,  // %s\n", static_cast<unsigned long long>(hash), r.name);
      continue;
    }
    EXPECT_EQ(hash, kGolden[i]) << r.name << ": the trace changed (" << run.lines.size()
                                << " lines); see the top of this file to take the new hash";
  }
}
