// Obstacles through whole attempts: each hazard ends the attempt only where its motion is
// at the moment the bullet passes, the shooting hazards keep their timings, portals send
// the bullet out of the partner, and the draggable barrel shoots against the pull.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PlaySession.h"
#include "SimulateHarness.h"
#include "game/Barrels/DraggableBarrelController.h"

using namespace vx::testing;
using engine::Vec2;

namespace {

app::SimulateOptions untilEnd(double seconds = 8) {
  app::SimulateOptions o;
  o.untilEnd = true;
  o.seconds = seconds;
  return o;
}

// A tap on the play area, clear of every object of the fixtures.
std::string fire(double t) { return tap(t, {2.2f, -4.2f}); }

// Changes the records' objects in ways Obj does not cover.
std::string patched(const std::string& record, const std::function<void(Json& objects)>& change) {
  Json level = Json::parse(record);
  change(level["listClockData"]);
  return level.dump();
}

Json portalEntry(Vec2 at, float angle) {
  engine::Quat q = engine::Quat::fromZ(angle);
  return Json{{"rotation", {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}}},
              {"position", {{"x", at.x}, {"y", at.y}}},
              {"scale", {{"x", 1}, {"y", 1}, {"z", 1}}}};
}

std::vector<Json> named(const Json& dump, const std::string& name) {
  std::vector<Json> out;
  for (const Json& o : dump["objects"])
    if (o["name"] == name) out.push_back(o);
  return out;
}

Vec2 positionOf(const Json& o) { return {o["position"][0].get<float>(), o["position"][1].get<float>()}; }

// A shooting clock low in the middle aiming up, and a clock to reach at the top.
std::vector<Obj> shotUpwards(std::vector<Obj> obstacles) {
  std::vector<Obj> objects{{.type = 0, .pos = {0, -3}, .shooting = true}};
  objects.insert(objects.end(), obstacles.begin(), obstacles.end());
  objects.push_back({.type = 0, .pos = {0, 3.2f}});
  return objects;
}

}  // namespace

TEST(Obstacles, EachHazardKillsOnlyWhereItsMotionIsWhenTheBulletPasses) {
  // The bullet crosses y = 0 about 0.24 s after the tap.
  struct Case {
    const char* name;
    Obj hazard;
    float velocity;
    double hitTap, missTap;
  };
  const Case cases[] = {
      // Slides from x = -2 to 2 and back, 2 s a leg: on the bullet's line near t = 1.
      {"saw sliding", {.type = 6, .pos = {-2, 0}, .move = {4, 0, 0}}, 0, 0.75, 1.75},
      // The ball circles its pivot at 1.2, a clockwise turn in 4 s: at (0, 0) near t = 1.
      {"morning star", {.type = 13, .pos = {-1.2f, 0}}, 0, 0.76, 2.5},
      // Lies across the line, and stands upright (clear of it) from 1.25 s to 2 s.
      {"bladed wall stepping", {.type = 7, .pos = {0.9f, 0}, .speed = 1, .wait = 1}, 0, 0.35, 1.3},
      // Ray along y = 0 to the right, on from 1 s to 1.5 s.
      {"death ray", {.type = 19, .pos = {-2, 0}, .angle = -90, .wait = 1}, 0.5f, 0.95, 1.7},
      // Darts to the right at 6 a second every 2 s: the second crosses x = 0 near 2.45 s.
      {"dart launcher", {.type = 20, .pos = {-2.5f, 0}, .angle = -90, .wait = 2}, 6, 2.21, 1.0},
  };
  for (const Case& c : cases) {
    for (bool hit : {true, false}) {
      Simulator sim;
      std::string record = patched(levelRecord(1, shotUpwards({c.hazard})),
                                   [&](Json& objects) { objects[1]["movementVelocity"] = c.velocity; });
      sim.setLevels({record});
      SimRun r = sim.run(untilEnd(), {fire(hit ? c.hitTap : c.missTap)});
      EXPECT_EQ(r.summary()["state"], hit ? "GameOver" : "LevelCompleted") << c.name << (hit ? " hit" : " miss");
      EXPECT_EQ(r.soundCount("cannonShot"), 1) << c.name;
    }
  }
}

TEST(Obstacles, DartsLeaveAtOnceThenEveryDelayAndDieOffScreen) {
  // One launcher aiming right (its record's move and turn must not move it), one aiming down.
  std::vector<Obj> objects{{.type = 0, .pos = {0, -3}, .shooting = true},
                           {.type = 20, .pos = {-2.5f, 1}, .angle = -90, .speed = 1, .move = {1, 1, 0}, .wait = 2},
                           {.type = 20, .pos = {1.5f, -3.9f}, .angle = 180, .wait = 50},
                           {.type = 0, .pos = {0, 3}}};
  Simulator sim;
  sim.setLevels({patched(levelRecord(1, objects), [](Json& o) {
    o[1]["movementVelocity"] = 6;
    o[2]["movementVelocity"] = 6;
  })});
  app::SimulateOptions o;
  o.seconds = 2.5;
  o.dumpAt = {0.1, 0.3, 0.5, 0.97, 1.5, 2.3};
  SimRun r = sim.run(o);
  auto dumps = r.events("dump");
  ASSERT_EQ(dumps.size(), 6u);

  auto dartsAt = [&](size_t i, double angle) {
    std::vector<Json> out;
    for (const Json& d : named(dumps[i], "Dart"))
      if (std::fabs(d["angle"].get<double>() - angle) < 1) out.push_back(d);
    return out;
  };
  // Rightwards: 6 units a second from x = -2.5, the first on the first frames.
  struct Sample {
    size_t dump;
    size_t count;
    float x;
  };
  for (Sample s : {Sample{2, 1, 0.3f}, Sample{3, 1, 3.12f}, Sample{4, 0, 0}, Sample{5, 1, -0.9f}}) {
    auto darts = dartsAt(s.dump, -90);
    ASSERT_EQ(darts.size(), s.count) << "dump " << s.dump;
    if (s.count) {
      EXPECT_NEAR(positionOf(darts[0]).x, s.x, 0.2f) << "dump " << s.dump;
      EXPECT_NEAR(positionOf(darts[0]).y, 1.0f, 1e-3f);
      EXPECT_EQ(darts[0]["scale"], (Json{0.4, 0.4, 0.5}));
    }
  }
  // Downwards: alive while its centre is in view, gone as soon as it is below the bottom.
  ASSERT_EQ(dartsAt(0, 180).size(), 1u);
  EXPECT_TRUE(dartsAt(1, 180).empty());
  const Json launcher = named(dumps[5], "DartLauncher")[0];
  EXPECT_EQ(positionOf(launcher), (Vec2{-2.5f, 1}));
  EXPECT_NEAR(launcher["angle"].get<double>(), -90, 1e-3);
}

TEST(Obstacles, DeathRayShowsOnItsRecordTimings) {
  Simulator sim;
  sim.setLevels(
      {patched(levelRecord(1, shotUpwards({{.type = 19, .pos = {-2, 0}, .speed = 1, .move = {1, 0, 0}, .wait = 1}})),
               [](Json& o) { o[1]["movementVelocity"] = 0.5; })});
  app::SimulateOptions o;
  o.seconds = 2.7;
  const std::vector<std::pair<double, bool>> samples{{0.9, false}, {1.1, true},   {1.45, true},
                                                     {1.6, false}, {2.45, false}, {2.6, true}};
  for (auto [t, on] : samples) o.dumpAt.push_back(t);
  SimRun r = sim.run(o);
  auto dumps = r.events("dump");
  ASSERT_EQ(dumps.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    EXPECT_EQ(named(dumps[i], "Lightning")[0]["active"], samples[i].second) << "t=" << samples[i].first;
    EXPECT_EQ(positionOf(named(dumps[i], "DeathRay")[0]), (Vec2{-2, 0}));
  }
}

TEST(Obstacles, PortalSendsTheBulletOutOfThePartnerAlongItsExit) {
  struct Case {
    const char* name;
    bool enterRed;
    float exitAngle;
  };
  const Case cases[] = {
      {"red to blue, up", true, 0}, {"blue to red, left", false, 90}, {"red to blue, down-right", true, -135}};
  const Vec2 entry{0, -0.5f}, exit{1.2f, 1.5f};
  for (const Case& c : cases) {
    Simulator sim;
    std::string record = patched(levelRecord(1, {{.type = 0, .pos = {0, -3}, .shooting = true},
                                                 {.type = 22, .pos = {0, 0}},
                                                 {.type = 0, .pos = {-2.2f, 3.8f}}}),
                                 [&](Json& o) {
                                   Json in = portalEntry(entry, 0), out = portalEntry(exit, c.exitAngle);
                                   o[1]["portals"] = c.enterRed ? Json{in, out} : Json{out, in};
                                 });
    sim.setLevels({record});
    // Tap at 0.5: the bullet reaches the entry about 0.14 s later, a new one leaves 0.5 s after.
    app::SimulateOptions o;
    o.seconds = 1.4;
    o.dumpAt = {0.9, 1.2, 1.25};
    SimRun r = sim.run(o, {fire(0.5)});
    auto dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 3u) << c.name;
    EXPECT_TRUE(named(dumps[0], "Bullet").empty()) << c.name << ": no bullet between entry and exit";
    auto b1 = named(dumps[1], "Bullet"), b2 = named(dumps[2], "Bullet");
    ASSERT_EQ(b1.size(), 1u) << c.name;
    ASSERT_EQ(b2.size(), 1u) << c.name;
    double a = c.exitAngle * engine::kDegToRad;
    Vec2 dir{static_cast<float>(-std::sin(a)), static_cast<float>(std::cos(a))};
    Vec2 spawn = exit + dir * 0.6f;
    Vec2 p1 = positionOf(b1[0]), p2 = positionOf(b2[0]);
    Vec2 flown = p1 - spawn;
    EXPECT_NEAR((p2 - p1).normalized().x, dir.x, 1e-3) << c.name;
    EXPECT_NEAR((p2 - p1).normalized().y, dir.y, 1e-3) << c.name;
    EXPECT_NEAR(flown.x * dir.y - flown.y * dir.x, 0, 1e-3) << c.name << ": on the line from the spawn point";
    EXPECT_GT(engine::dot(flown, dir), 0) << c.name;
    EXPECT_EQ(r.soundCount("cannonShot"), 2) << c.name << ": the portal's shot sounds like a clock's";
  }
}

TEST(Obstacles, PortalPassesThatCannotTeleportTwice) {
  struct Case {
    const char* name;
    std::vector<Obj> objects;
    std::function<void(Json&)> portals;
  };
  const Case cases[] = {
      // Both portals of the pair on the bullet's line in the same step: out of blue, once.
      {"pair on top of each other",
       {{.type = 0, .pos = {0, -3}, .shooting = true}, {.type = 22, .pos = {0, 0}}, {.type = 0, .pos = {2.2f, 0}}},
       [](Json& o) {
         o[1]["portals"] = Json{portalEntry({0, 0}, 0), portalEntry({0, 0}, -90)};
       }},
      // A lone portal is its own partner: the bullet comes out along its exit.
      {"lone portal",
       {{.type = 0, .pos = {0, -3}, .shooting = true},
        {.type = 16, .pos = {0, 0}, .angle = 90},
        {.type = 0, .pos = {-2.2f, 0}}},
       [](Json&) {}},
  };
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({patched(levelRecord(1, c.objects), c.portals)});
    SimRun r = sim.run(untilEnd(), {fire(0.5)});
    EXPECT_EQ(r.summary()["state"], "LevelCompleted") << c.name;
    EXPECT_EQ(r.soundCount("cannonShot"), 2) << c.name;
  }
}

TEST(Obstacles, PortalPairWithOnePortalIsRejectedByName) {
  Simulator sim;
  sim.setLevels({patched(
      levelRecord(
          1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 22, .pos = {1, 2}}, {.type = 0, .pos = {0, 2}}}),
      [](Json& o) {
        o[1]["portals"] = Json{portalEntry({1, 0}, 0)};
      })});
  app::SimulateOptions o = untilEnd();
  o.dumpAt = {0.3};
  SimRun r = sim.run(o, {fire(0.5)});
  bool named_ = false;
  for (const Json& l : r.events("log"))
    named_ |= l["text"].get<std::string>().find("portal pair record at (1, 2) has 1 portal") != std::string::npos;
  EXPECT_TRUE(named_);
  EXPECT_TRUE(named(r.events("dump")[0], "PortalPair").empty());
  EXPECT_EQ(r.summary()["state"], "LevelCompleted") << "the rest of the level plays";
}

TEST(Obstacles, DraggableBarrelShootsAgainstThePull) {
  auto drag = [](double t, Vec2 to, double duration = 0.3) {
    return Json{{"t", t}, {"drag", {{0, -1}, {to.x, to.y}}}, {"duration", duration}}.dump();
  };
  struct Case {
    const char* name;
    std::vector<std::string> input;
    Vec2 target;
    const char* state;  // at the end
    int shots;
  };
  const Case cases[] = {
      {"pull down 0.45: up", {drag(0.5, {0, -1.45f})}, {0, 3}, "LevelCompleted", 1},
      {"pull right: left", {drag(0.5, {0.55f, -1})}, {-2.2f, -1}, "LevelCompleted", 1},
      {"pull far down-left: held at 0.5, up-right", {drag(0.5, {-2, -3})}, {1.5f, 0.5f}, "LevelCompleted", 1},
      {"pull 0.35: springs back", {drag(0.5, {0, -1.35f})}, {0, 3}, "Playing", 0},
      {"a new pull while springing back is ignored",
       {drag(0.5, {0, -1.35f}), drag(0.85, {0, -1.5f}, 0.1)},
       {0, 3},
       "Playing",
       0},
      {"a tap on the barrel", {tap(0.5, {0, -1})}, {0, 3}, "Playing", 0},
  };
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({levelRecord(1, {{.type = 21, .pos = {0, -1}, .shooting = true}, {.type = 0, .pos = c.target}})});
    app::SimulateOptions o = untilEnd(3);
    o.dumpAt = {1.5};
    SimRun r = sim.run(o, c.input);
    EXPECT_EQ(r.summary()["state"], c.state) << c.name;
    EXPECT_EQ(r.soundCount("cannonShot"), c.shots) << c.name;
    if (c.shots == 0) {
      const Json dump = r.events("dump")[0];
      EXPECT_EQ(positionOf(named(dump, "DraggableBarrel")[0]), (Vec2{0, -1})) << c.name << ": back at rest";
      EXPECT_TRUE(named(dump, "BulletTimeEffect").empty()) << c.name;
      if (c.input[0].find("drag") != std::string::npos) {
        EXPECT_NEAR(std::fabs(named(dump, "Arrow")[0]["angle"].get<double>()), 180, 0.01) << c.name;
      }
    }
  }
}

TEST(Obstacles, DraggableBarrelFiresOnlyPastItsPullThreshold) {
  // Both sides of the exact threshold: a release fires only when the pull is longer than
  // it. The pointer's world positions go to the barrel as they are, because a scripted
  // drag passes through screen pixels and cannot land on the value itself.
  constexpr float kFirePull = 0.4f;  // DraggableBarrelController's
  struct Case {
    const char* name;
    float pull;
    int shots;
  };
  const Case cases[] = {
      {"exactly the threshold: springs back", kFirePull, 0},
      {"the next float above it: fires", std::nextafter(kFirePull, 1.0f), 1},
  };
  for (const Case& c : cases) {
    PlaySession s({levelRecord(1, {{.type = 21, .pos = {0, -1}, .shooting = true}, {.type = 0, .pos = {-2.2f, -1}}})});
    s.load();
    s.runFor(0.5);
    auto* barrel = dynamic_cast<game::DraggableBarrelController*>(s.shooter());
    ASSERT_NE(barrel, nullptr) << c.name;
    engine::PointerEvent e;
    e.world = {0, -1};
    barrel->onPointerDown(e);
    // Sideways, so that the pull's length is the offset itself, with no rounding.
    e.world = {c.pull, -1};
    barrel->onDrag(e);
    barrel->onEndDrag(e);
    s.runFor(1);
    EXPECT_EQ(s.events_of("sound", "cue", "cannonShot"), c.shots) << c.name;
  }
}
