// Endless runs and the special-clock events: how a run is filled and kept going, what it
// stores, and the fill-grid and wall events of a Quest level.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlaySession.h"
#include "SimulateHarness.h"
#include "engine/core/Random.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "game/Gameplay/BulletController.h"

using namespace vx::testing;
using engine::Vec2;
using game::ClockType;

namespace {

// Counts by the type a clock has now, so a test that rewrites clockType after loading gets the new
// type.
int countOf(const std::vector<game::ClockController*>& clocks, ClockType type) {
  return static_cast<int>(std::count_if(clocks.begin(), clocks.end(), [&](auto* c) { return c->clockType == type; }));
}

// Any bullet in the scene counts as a shot in flight, which tells "no shooting clock because it
// fired" from "none armed yet".
bool bulletFlies(PlaySession& s) { return s.scene().findObjectOfType<game::BulletController>() != nullptr; }

// Turns a clock to aim straight at a point and stops its own turning.
void aimAt(game::ClockController& clock, Vec2 target) {
  engine::tween::stopAll(clock.gameObject());
  Vec2 d = target - clock.transform().position().xy();
  // Rotation 0 points up (+y) and positive angles turn counterclockwise, hence atan2(x, y) with a
  // minus. A target straight to the right, d = (1, 0), gives atan2 = 90 degrees and a rotation of
  // -90. The tweens are stopped first because a running turn would overwrite this value.
  clock.transform().setRotation(engine::Quat::fromZ(-std::atan2(d.x, d.y) * engine::kRadToDeg));
}

}  // namespace

TEST(Endless, RunFillsTheSpawnPointsThenArmsOneClock) {
  Simulator sim;
  app::SimulateOptions o;
  o.mode = "endless";
  o.seconds = 0.5;
  // The two moments straddle the arming: at 0.2 s the field is full with no shooting clock, at
  // 0.45 s exactly one is armed.
  o.dumpAt = {0.2, 0.45};
  SimRun r = sim.run(o);
  EXPECT_EQ(r.states(), (std::vector<std::string>{"Prepare>Playing"}));
  EXPECT_TRUE(r.events("analytics").empty());
  auto dumps = r.events("dump");
  ASSERT_EQ(dumps.size(), 2u);
  int spawnPoints = 0;
  // A spawn point is an object whose parent is the GameManager. Objects without a parent fall back
  // to "" and add 0.
  for (const Json& obj : dumps[0]["objects"]) spawnPoints += obj.value("parent", "") == "GameManager";
  ASSERT_GT(spawnPoints, 2);

  for (size_t i = 0; i < 2; ++i) {
    int clocks = 0, shooting = 0, refills = 0;
    for (const Json& obj : dumps[i]["objects"]) {
      // Field clocks have a clockType and no parent. Anything else in the dump is left out, so the
      // count can be compared with the spawn points.
      if (!obj.contains("clockType") || obj.contains("parent")) continue;
      ++clocks;
      shooting += obj["isShootingClock"].get<bool>();
      // An armed refill clock does not count, since the shot starts from it and needs another one
      // to reach.
      refills += obj["clockType"] == static_cast<int>(ClockType::FILL_GRID) && !obj["isShootingClock"].get<bool>();
      float s = obj["scale"][0].get<float>();
      // Scale is checked only in the later dump, because at 0.2 s the clocks may still be growing
      // to their final size.
      if (i == 1) {
        EXPECT_TRUE(s >= 0.4f && s <= 0.7f) << obj;
      }
    }
    EXPECT_EQ(clocks, spawnPoints) << "dump " << i;
    EXPECT_EQ(shooting, i == 0 ? 0 : 1) << "dump " << i;
    if (i == 1) {
      EXPECT_GE(refills, 1) << "a clock that refills the field";
    }
  }
}

TEST(Endless, SixtySecondsOfRandomTapsAlwaysKeepAWayOn) {
  PlaySession s({}, 7);
  s.load();
  engine::Random taps(99);
  // -1 means "not set" for endedAt and noShooterSince. While endedAt is negative, the first frame
  // outside Playing is taken as the end of the run.
  double nextTap = 0.5, endedAt = -1, noShooterSince = -1, longestGap = 0;
  int runs = 0, reached = 0, best = 0;
  while (s.time < 60) {
    if (s.time >= nextTap) {
      s.tap({taps.range(-2.5f, 2.5f), taps.range(-4.4f, -3.7f)});
      nextTap = s.time + taps.range(0.3f, 1.2f);
    }
    s.frame();
    // Fetched again on each pass, because the retry below loads the scene anew.
    game::GameManager& now = s.gm();
    if (now.getGameState() == game::GameState::Playing) {
      game::ClockController* shooter = s.shooter();
      // Either an armed clock or a bullet in flight is a way on. A gap runs from the first Playing
      // frame with neither to the next frame with one. A gap still open when a run ends is dropped
      // by the reset at the retry.
      if (shooter || bulletFlies(s)) {
        if (noShooterSince >= 0) longestGap = std::max(longestGap, s.time - noShooterSince);
        noShooterSince = -1;
      } else if (noShooterSince < 0) {
        noShooterSince = s.time;
      }
      // The field is checked only while a clock waits to fire. During a flight a hit may be
      // changing it.
      if (shooter && !bulletFlies(s)) {
        auto clocks = s.clocks();
        std::erase(clocks, shooter);
        // Two other clocks mean that reaching one cannot clear the field, and one of them must be
        // a refill clock so that the field can be renewed.
        ASSERT_GE(clocks.size(), 2u) << "t=" << s.time;
        ASSERT_GE(countOf(clocks, ClockType::FILL_GRID), 1) << "t=" << s.time;
      }
    } else if (endedAt < 0) {
      // This branch also catches Prepare, so the state has to be Playing by the first frame after
      // each load.
      ASSERT_EQ(now.getGameState(), game::GameState::GameOver) << "a generated field is never solved";
      endedAt = s.time;
      ++runs;
      reached += now.endlessScore;
      best = std::max(best, now.endlessScore);
      // best covers all runs so far, so this also checks that the record survives the reload
      // between runs.
      EXPECT_EQ(now.bestEndlessScore, best);
    } else if (s.time - endedAt > 1.0) {
      s.load();  // retry
      endedAt = -1;
      noShooterSince = -1;
    }
  }
  // The gap is sampled once per frame, so its start and its end can each be seen up to a frame
  // off. That is the reason for the two frames on top of 0.3 s.
  EXPECT_LE(longestGap, 0.3 + 2 * PlaySession::kFrame) << "only the wait for a new shooting clock";
  EXPECT_GT(runs, 2);
  EXPECT_GT(reached, 10) << "shots reached clocks, so fields were kept after takes too";
  EXPECT_EQ(s.runtime().prefs().getInt("BEST_ENDLESS_SCORE", -1), best);
  EXPECT_EQ(s.runtime().prefs().getString("LevelSolved", "<absent>"), "<absent>");
}

TEST(Endless, ReachingTheRefillClockRegeneratesTheField) {
  PlaySession s({}, 3);
  s.load();
  s.runFor(0.45);
  game::ClockController* shooter = s.shooter();
  ASSERT_NE(shooter, nullptr);
  std::vector<game::ClockController*> others = s.clocks();
  std::erase(others, shooter);
  auto fill = std::find_if(others.begin(), others.end(), [](auto* c) { return c->clockType == ClockType::FILL_GRID; });
  ASSERT_NE(fill, others.end());
  // Keep the refill clock and one clock well off the line to it, so the shot reaches it.
  Vec2 from = shooter->transform().position().xy(), to = (*fill)->transform().position().xy();
  Vec2 along = (to - from).normalized();
  bool keptOne = false;
  for (game::ClockController* c : others) {
    if (c == *fill) continue;
    Vec2 d = c->transform().position().xy() - from;
    // The cross product with the unit vector along the shot is the distance from its line. With
    // along = (0, 1) and d = (1.5, 3) it is 1.5, so the clock may stay; with d.x = 0.4 it would be
    // removed.
    if (!keptOne && std::fabs(d.x * along.y - d.y * along.x) > 1.0f) {
      // One extra clock has to survive: if the refill clock were the last one left, reaching it
      // would complete the run instead of refilling.
      keptOne = true;
      continue;
    }
    s.scene().destroyImmediate(c->gameObject());
  }
  ASSERT_TRUE(keptOne);
  aimAt(*shooter, to);
  s.tap({2.2f, -4.3f});
  while (s.events_of("sound", "cue", "hitUnNormalClock") == 0 && s.time < 2) s.frame();
  // Longer than the 0.3 s wait for a new shooting clock, so the refilled field is armed when it is
  // checked.
  s.runFor(0.35);
  EXPECT_EQ(s.gm().endlessScore, 1);
  auto field = s.clocks();
  EXPECT_EQ(static_cast<int>(field.size()), s.gm().transform().childCount());
  game::ClockController* next = s.shooter();
  ASSERT_NE(next, nullptr);
  std::erase(field, next);
  EXPECT_GE(countOf(field, ClockType::FILL_GRID), 1);
  EXPECT_EQ(s.gm().getGameState(), game::GameState::Playing);
}

TEST(Endless, SuccessStoresTheBestScoreButNoLevelProgress) {
  PlaySession s({});
  s.load();
  // Two plain clocks: the one that is not chosen is the last, so reaching it is a success.
  game::GameManager& gm = s.gm();
  // Set after the load but before any further frame runs, because the field is filled during the
  // frames that follow.
  gm.maxClocks = 2;
  gm.unusualClockFrequency = 0;
  s.runFor(0.45);
  ASSERT_EQ(s.clocks().size(), 2u);
  game::ClockController* shooter = s.shooter();
  ASSERT_NE(shooter, nullptr);
  game::ClockController* other = s.clocks()[s.clocks()[0] == shooter ? 1 : 0];
  // Even with a frequency of 0 for unusual clocks, the one that is not armed is a refill clock.
  // Being the last, it still ends the run as a success.
  EXPECT_EQ(other->clockType, ClockType::FILL_GRID);
  aimAt(*shooter, other->transform().position().xy());
  s.tap({2.2f, -4.3f});
  s.runFor(1.5);
  EXPECT_EQ(s.gm().getGameState(), game::GameState::LevelCompleted);
  EXPECT_EQ(s.gm().endlessScore, 1);
  engine::PreferenceStore& prefs = s.runtime().prefs();
  EXPECT_EQ(prefs.getInt("BEST_ENDLESS_SCORE", -1), 1);
  EXPECT_EQ(prefs.getString("LevelSolved", "<absent>"), "<absent>");
  EXPECT_EQ(prefs.getString("LevelHasStar", "<absent>"), "<absent>");
}

TEST(Endless, WithoutSpawnPointsTheRunEndsWithALogLine) {
  PlaySession s({});
  s.load();
  std::vector<engine::Transform*> points = s.gm().transform().children();
  // The loop walks its own vector of pointers, so destroying the children does not disturb it.
  for (engine::Transform* p : points) s.scene().destroyImmediate(p->gameObject());
  s.runFor(0.5);
  EXPECT_EQ(s.gm().getGameState(), game::GameState::GameOver);
  EXPECT_TRUE(s.clocks().empty());
  int logged = 0;
  for (const Json& e : s.events)
    logged += e["event"] == "log" && e["text"].get<std::string>().find("no spawn points") != std::string::npos;
  // Exactly one line: the message must not repeat on each frame after the run has ended.
  EXPECT_EQ(logged, 1);
}

TEST(SpecialClocks, FillGridRefillsEverySpawnPointAndArmsOneAfterTheScaleIn) {
  // The bullet reaches the refill clock about 0.53 s in; a tap during the wait that
  // follows finds no shooting clock and must not lock shooting for the next one.
  PlaySession s({levelRecord(1, {{.type = 0, .pos = {0, -3.5f}, .shooting = true},
                                 {.type = 0, .pos = {0, -2}},
                                 {.type = 6, .pos = {2.3f, 4}},
                                 {.type = 0, .pos = {2.3f, 3.2f}}})});
  s.load();
  s.frame();
  // The type is changed on the live clock after the first frame; the level record itself holds a
  // type 0 clock here.
  s.clocks()[1]->clockType = ClockType::FILL_GRID;
  s.runFor(0.5);
  s.tap({2.2f, -4.3f});
  while (s.events_of("sound", "cue", "hitUnNormalClock") == 0 && s.time < 1.5) s.frame();
  s.frame();
  const int spawnPoints = s.gm().transform().childCount();
  auto fresh = s.clocks();
  ASSERT_EQ(static_cast<int>(fresh.size()), spawnPoints) << "every old clock is gone, hazards included";
  // A Quest refill gives plain clocks only, unlike an Endless field, which has to contain another
  // refill clock.
  EXPECT_EQ(countOf(fresh, ClockType::NORMAL), spawnPoints);
  s.tap({2.2f, -4.3f});
  s.runFor(0.1);
  EXPECT_EQ(s.shooter(), nullptr);
  EXPECT_TRUE(s.gm().allowShooting) << "the press during the wait changed nothing";
  // Together with the 0.1 s above this makes 0.35 s since the refill was seen, enough for the next
  // clock to be armed.
  s.runFor(0.25);
  ASSERT_NE(s.shooter(), nullptr);
  int shooting = 0;
  for (game::ClockController* c : s.clocks()) {
    shooting += c->isShootingClock;
    float scale = c->transform().localScale().x;
    EXPECT_TRUE(scale >= 0.4f && scale <= 0.7f) << scale;
  }
  EXPECT_EQ(shooting, 1);
  s.tap({2.2f, -4.3f});
  s.frame();
  // The first shot and this one. A third sound would mean that the tap during the wait had fired
  // too.
  EXPECT_EQ(s.events_of("sound", "cue", "cannonShot"), 2);
}

TEST(SpecialClocks, WallsShowForTenSecondsFromTheFirstOfTwoEvents) {
  PlaySession s({levelRecord(1, {{.type = 0, .pos = {0, -3.5f}, .shooting = true},
                                 {.type = 0, .pos = {0, -1.5f}},
                                 {.type = 0, .pos = {0, 0.5f}},
                                 {.type = 0, .pos = {0, 2.5f}}})});
  s.load();
  s.frame();
  s.clocks()[1]->clockType = ClockType::WALL;
  s.clocks()[2]->clockType = ClockType::WALL;
  engine::GameObject* walls = s.scene().find("Walls", true);
  ASSERT_NE(walls, nullptr);
  s.runFor(0.5);
  s.tap({2.2f, -4.3f});
  while (s.events_of("sound", "cue", "hitUnNormalClock") == 0) s.frame();
  const double first = s.time;
  EXPECT_TRUE(walls->activeSelf());
  s.runFor(4.0);
  s.tap({2.2f, -4.3f});
  while (s.events_of("sound", "cue", "hitUnNormalClock") < 2) s.frame();
  EXPECT_TRUE(walls->activeSelf());
  // Runs up to 9.9 s after the first event, whatever time the second shot took. The next 0.2 s
  // then crosses the 10 s mark.
  s.runFor(first + 9.9 - s.time);
  EXPECT_TRUE(walls->activeSelf());
  s.runFor(0.2);
  EXPECT_FALSE(walls->activeSelf()) << "hidden 10 s after the first event, the second timer still running";
  // Ends about 14.6 s after the first event, past the end of the second timer, which started a
  // little over 4 s after it. That timer running out must leave the walls hidden.
  s.runFor(4.5);
  EXPECT_FALSE(walls->activeSelf());
}
