// A bullet moved by game code at speed 10 must meet thin walls and small triggers at any
// frame rate and under slow motion.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

struct Case {
  float fps;
  float timeScale;
  float targetRadius;  // 0: a 2 x 0.3 "BottomWall" box
  float angle;         // approach, degrees from the wall's normal
};

std::string describe(const Case& c) {
  std::ostringstream s;
  s << c.fps << " fps, time scale " << c.timeScale << ", "
    << (c.targetRadius > 0 ? "trigger r=" + std::to_string(c.targetRadius) : std::string("wall")) << ", angle "
    << c.angle;
  return s.str();
}

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

void run(const Case& c) {
  SCOPED_TRACE(describe(c));
  PhysicsEngine e;
  e.time.setTimeScale(c.timeScale);
  std::vector<std::string> log;
  float a = c.angle * kDegToRad;
  Vec2 dir{std::sin(a), -std::cos(a)};
  Vec2 side{-dir.y, dir.x};
  GameObject& target = c.targetRadius > 0 ? e.trigger("target", {0, 0}, c.targetRadius) : e.wall("target", {0, 0});
  auto& targetLog = target.addComponent<ContactLog>(&log);
  // Triggers are grazed: the path cuts a chord of 0.49 (R + r), shorter than one step's move.
  Vec2 aim = c.targetRadius > 0 ? side * (0.97f * (c.targetRadius + 0.1f)) : Vec2{0, 0.25f};
  GameObject& b = bullet(e, aim - dir * 2, dir, &log);
  auto& bulletLog = *b.getComponent<ContactLog>();

  int frames = static_cast<int>(std::ceil(0.5f * c.fps / c.timeScale));
  e.frames(frames, 1.0f / c.fps);

  if (c.targetRadius > 0) {
    EXPECT_EQ(log, (std::vector<std::string>{"target>enter:bullet", "bullet>enter:target", "target>exit:bullet",
                                             "bullet>exit:target"}));
    return;
  }
  ASSERT_EQ(log, (std::vector<std::string>{"target>hit:bullet", "bullet>hit:target"}));
  expectNear(bulletLog.hits[0].normal, {0, 1}, "normal on the bullet, from the wall");
  expectNear(targetLog.hits[0].normal, {0, -1}, "normal on the wall, from the bullet");
  expectNear(b.getComponent<Flyer>()->direction, {std::sin(a), std::cos(a)}, "reflected direction");
  EXPECT_GT(b.transform().position().y, 0.25f) << "the bullet ends on the side it came from";
}

}  // namespace

TEST(Tunnelling, ContinuousBulletMeetsWallsAndSmallTriggersAtEveryFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f, 240.0f})
    for (float scale : {1.0f, 0.3f})
      for (float radius : {0.0f, 0.2f, 0.5f})
        for (float angle : {0.0f, 45.0f, 80.0f}) run({fps, scale, radius, angle});
}

TEST(Tunnelling, ALongStallStillCrossesEveryTriggerInPathOrder) {
  // One 1/3 s frame moves the bullet 3.3 units; three triggers made out of path order.
  PhysicsEngine e;
  std::vector<std::string> log;
  e.trigger("c", {2.5f, 0}, 0.2f);
  e.trigger("a", {1.0f, 0}, 0.2f);
  e.trigger("b", {1.7f, 0}, 0.2f);
  bullet(e, {0, 0}, {1, 0}, nullptr);
  for (const char* n : {"a", "b", "c"}) e.scene().find(n)->addComponent<ContactLog>(&log);
  e.frames(1, 0.02f);     // the body starts at x = 0, then the bullet flies to 0.2
  e.frames(1, 1.0f / 3);  // steps still at 0.2, then one move to 3.5
  e.frames(1, 0.02f);     // the step that sees the whole path
  EXPECT_EQ(log, (std::vector<std::string>{"a>enter:bullet", "a>exit:bullet", "b>enter:bullet", "b>exit:bullet",
                                           "c>enter:bullet", "c>exit:bullet"}));
}

TEST(Tunnelling, GrazingPassesAreJudgedAsBox2DJudgesThem) {
  // Passes along x at a given gap between the bullet (r = 0.1) and the target's surface:
  // a trigger circle (r = 0.5) counts as touched at a gap of 0, a wall's face (Box2D keeps
  // a 0.01 skin on boxes) up to 0.01. Gaps on both sides of each limit, near and far.
  struct Graze {
    float gap;
    bool trigger;
    bool touches;
  } cases[] = {
      {-0.06f, true, true},   {-0.04f, true, true},  {-0.002f, true, true}, {0.002f, true, false},
      {0.04f, true, false},   {0.06f, true, false},  {-0.03f, false, true}, {0.005f, false, true},
      {0.015f, false, false}, {0.04f, false, false}, {0.06f, false, false},
  };
  for (const Graze& c : cases) {
    SCOPED_TRACE(std::string(c.trigger ? "trigger" : "wall") + ", gap " + std::to_string(c.gap));
    PhysicsEngine e;
    std::vector<std::string> log;
    GameObject& target = c.trigger ? e.trigger("target", {0, 0}, 0.5f) : e.wall("target", {0, 0});
    target.addComponent<ContactLog>(&log);
    float reach = c.trigger ? 0.6f : 0.25f;  // centre to centre at a gap of 0
    bullet(e, {-2, reach + c.gap}, {1, 0}, nullptr);
    e.frames(30, 0.02f);
    EXPECT_EQ(!log.empty(), c.touches);
  }
}
