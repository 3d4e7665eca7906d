// The gems of the shipped levels: from level 7 on every level carries one gem, placed where
// a player can see and reach it, and a stored route (tools/levels/gem_routes.jsonl, found
// by tools/levels/gem_routes.py) takes it and solves the level in a gem attempt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "HudTestSupport.h"
#include "SimulateHarness.h"
#include "game/Gameplay/LevelFile.h"
#include "game/common/PlayView.h"

using namespace vx::testing;

namespace {

namespace fs = std::filesystem;
using game::ClockData;
using game::ClockType;

const fs::path kShippedLevels = fs::path(VX_SOURCE_DIR) / "resources" / "LevelsData.txt";
const fs::path kRoutes = fs::path(VX_SOURCE_DIR) / "tools" / "levels" / "gem_routes.jsonl";
constexpr int kFirstGemLevel = 7;  // levels 1 to 6 never carry a gem

// How far an object reaches from its centre at scale 1 (walls and the morning star's
// swinging ball taken as circles round their centre).
float reach(ClockType type) {
  switch (type) {
    case ClockType::HAZARD: return 0.42f;
    case ClockType::WALL_HAZARD:
    case ClockType::REFLECTWALL: return 1.0f;
    case ClockType::MORNING_HAZARD: return 1.2f + 0.34f;
    case ClockType::STAR:
    case ClockType::GEM: return 0.3f;
    default: return 0.5f;
  }
}

// Distance from p to the stretch an object may travel: movementVector either way.
float distanceToPath(engine::Vec2 p, const ClockData& c) {
  engine::Vec2 m{c.movementVector.x, c.movementVector.y};
  engine::Vec2 a = c.position - m, ab = m * 2;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float k = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  engine::Vec2 d = p - (a + ab * k);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

std::vector<const ClockData*> gemsOf(const game::LevelData& level) {
  std::vector<const ClockData*> gems;
  for (const ClockData& c : level.listClockData)
    if (c.clockType == ClockType::GEM) gems.push_back(&c);
  return gems;
}

}  // namespace

TEST(LevelGems, OneGemInTheOpenInEveryLevelFromSeven) {
  game::LevelFile file = game::LevelFile::fromFile(kShippedLevels);
  ASSERT_GT(file.levelCount(), kFirstGemLevel);
  // Inside the view, off the bottom wall (top edge at -4.5) and below the HUD's top rows.
  const float maxX = game::PlayView::kHalfWidth - 0.5f, minY = -4.0f, maxY = 3.0f;
  for (int n = 1; n <= file.levelCount(); ++n) {
    std::optional<game::LevelData> level = file.LoadLevelData(n);
    ASSERT_TRUE(level) << "level " << n;
    std::vector<const ClockData*> gems = gemsOf(*level);
    ASSERT_EQ(gems.size(), n < kFirstGemLevel ? 0u : 1u) << "level " << n;
    if (gems.empty()) continue;
    const ClockData& gem = *gems[0];
    EXPECT_LE(std::abs(gem.position.x), maxX) << "level " << n;
    EXPECT_GE(gem.position.y, minY) << "level " << n;
    EXPECT_LE(gem.position.y, maxY) << "level " << n;
    const float gemReach = reach(ClockType::GEM) * game::createdScale(gem.scale).x;
    for (const ClockData& other : level->listClockData) {
      if (&other == &gem) continue;
      float clearance = distanceToPath(gem.position, other) - gemReach -
                        reach(other.clockType) * std::abs(game::createdScale(other.scale).x);
      EXPECT_GE(clearance, 0.0f) << "level " << n << ": the gem overlaps the object of type "
                                 << static_cast<int>(other.clockType) << " at (" << other.position.x << ", "
                                 << other.position.y << ")";
    }
  }
}

TEST(LevelGems, EachStoredRouteTakesTheGemAndSolvesTheLevel) {
  game::LevelFile file = game::LevelFile::fromFile(kShippedLevels);
  std::ifstream in(kRoutes);
  ASSERT_TRUE(in) << kRoutes;
  std::vector<int> covered;
  std::string line;
  while (std::getline(in, line)) {
    Json route = Json::parse(line);
    const int n = route["level"];
    covered.push_back(n);

    Simulator sim;
    sim.common.levelsFile = kShippedLevels;
    // A player who has seen the tutorials, with this level's gem on offer.
    const std::string offer = R"({"data":[{"levelId":)" + std::to_string(n - 1) + R"(,"gemCollected":false}]})";
    seedPrefs(sim, {{"LEVELS_WITH_GEMS", offer}, {"GEMS_TIME_KEY", kRenewalNotYetDue}},
              {{"GEMS_ENABLED", 1}, {"TUTORIAL2.1", 1}, {"TUTORIAL_GEMS", 1}, {"TUTORIAL_DRAG", 1}});
    app::SimulateOptions o;
    o.level = n;
    o.reward = "gem";
    o.untilEnd = true;
    std::vector<std::string> input;
    for (const Json& step : route["input"]) input.push_back(step.dump());
    SimRun r = sim.run(o, input);

    EXPECT_EQ(r.summary()["state"], "LevelCompleted") << "level " << n;
    EXPECT_EQ(r.summary()["gems"], 1) << "level " << n << ": the gem was not taken";
    EXPECT_EQ(r.prefString("LEVELS_WITH_GEMS"),
              R"({"data":[{"levelId":)" + std::to_string(n - 1) + R"(,"gemCollected":true}]})")
        << "level " << n;
  }
  std::vector<int> expected;
  for (int n = kFirstGemLevel; n <= file.levelCount(); ++n) expected.push_back(n);
  std::sort(covered.begin(), covered.end());
  EXPECT_EQ(covered, expected) << "one stored route a level, for every level from " << kFirstGemLevel;
}
