// The hazard parts that no level record reaches on its own: the saw's snap onto the edges
// of its walkable block, and the sword's thrusts.

#include <gtest/gtest.h>

#include <cmath>

#include "PlaySession.h"
#include "game/Barrels/HazardMovers.h"
#include "game/Barrels/SawHazardController.h"
#include "game/scenes/PlayTemplates.h"

using namespace vx::testing;
using engine::Vec3;
using game::SawWall;

namespace {

std::vector<std::string> quietLevel() {
  return {levelRecord(1, {{.type = 0, .pos = {0, -3}, .shooting = true}, {.type = 0, .pos = {0, 3}}})};
}

}  // namespace

TEST(HazardMotion, SawSnapsOntoTheEdgeItLiesBeyond) {
  // The block is 2 x 1 around (1, 1): x from 0 to 2, y from 0.5 to 1.5.
  struct Case {
    Vec3 at;
    SawWall wall;  // None: stays where it is
    Vec3 snapped;
    float angle;
  };
  const Case cases[] = {
      {{1.5f, 2.0f, 0}, SawWall::Top, {1.5f, 1.5f, 0}, 0},
      {{1.0f, 1.5f, 0}, SawWall::Top, {1.0f, 1.5f, 0}, 0},
      {{2.0f, 1.5f, 0}, SawWall::Top, {2.0f, 1.5f, 0}, 0},  // a corner takes the first test
      {{0.5f, -1.0f, 0}, SawWall::Bottom, {0.5f, 0.5f, 0}, 180},
      {{3.0f, 1.2f, 0}, SawWall::Right, {2.0f, 1.2f, 0}, -90},
      {{-0.5f, 0.7f, 0}, SawWall::Left, {0.0f, 0.7f, 0}, 90},
      {{2.5f, 2.0f, 0}, SawWall::None, {2.5f, 2.0f, 0}, 0},  // above, but right of the span
      {{1.0f, 1.0f, 0}, SawWall::None, {1.0f, 1.0f, 0}, 0},  // inside
  };
  PlaySession s(quietLevel());
  s.load();
  s.frame();
  for (const Case& c : cases) {
    engine::GameObject& assembly = s.scene().instantiate(game::templates::sawAssembly(), {1, 1, 0});
    auto* parent = assembly.getComponent<game::SawhazardParentController>();
    auto* saw = assembly.getComponentInChildren<game::SawHazardController>();
    ASSERT_TRUE(parent && saw);
    parent->speed = 3;
    saw->transform().setPosition(c.at);
    size_t before = s.events.size();
    saw->Setup(*parent);
    bool diagonal = false;
    for (size_t i = before; i < s.events.size(); ++i)
      diagonal |= s.events[i]["event"] == "log" && s.events[i]["text"] == "The Object is on the diagonal";
    Vec3 p = saw->transform().position();
    EXPECT_NEAR(p.x, c.snapped.x, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(p.y, c.snapped.y, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_EQ(saw->currentWall, c.wall) << c.at.x << "," << c.at.y;
    EXPECT_EQ(diagonal, c.wall == SawWall::None) << c.at.x << "," << c.at.y;
    EXPECT_EQ(parent->speed, c.wall == SawWall::None ? 0 : 3);
    if (c.wall != SawWall::None) {
      EXPECT_NEAR(std::remainder(saw->transform().rotation().zAngle() - c.angle, 360.0f), 0, 1e-3f);
    }
    EXPECT_EQ(saw->rotationAngle, 90) << "direction Right";
  }
}

TEST(HazardMotion, SwordThrustsOneVectorFurtherEachTimeAndNeverBack) {
  PlaySession s(quietLevel());
  s.load();
  s.frame();
  engine::GameObject& sword = s.scene().instantiate(game::templates::sword(), {0, 0, 0});
  // The beat (1 s) is fixed when the sword is created; the vector is read at each thrust.
  sword.getComponent<game::SwordHazardTweener>()->movementVector = {0, 1, 0};
  const double start = s.time;
  auto yAt = [&](double t) {
    s.runFor(start + t - s.time);
    return sword.transform().position().y;
  };
  EXPECT_FLOAT_EQ(yAt(1.9), 0) << "the first thrust waits a beat and its own delay";
  float moving = yAt(3.0);
  EXPECT_GT(moving, 0);
  EXPECT_LT(moving, 1);
  float last = moving;
  for (double t = 3.5; t <= 9; t += 0.5) {
    float y = yAt(t);
    EXPECT_GE(y, last - 1e-4f) << "t=" << t;
    last = y;
  }
  EXPECT_GE(last, 2.0f) << "at least two thrusts done by 9 s";
  EXPECT_FLOAT_EQ(sword.transform().position().x, 0);
}
