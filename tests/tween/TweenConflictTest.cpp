/*
 * Pins down what happens when two tweens of the same kind meet on one object. The rule is applied
 * when a tween begins, which is after its delay: if one of that kind is already running, an
 * identical newcomer is dropped and a different one takes over. A table of pairs a and b is played
 * against a fresh engine per case, stepping in quarter-second frames and asking which handles are
 * still running. A last test reissues one rotation faster than it finishes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Scene.h"

using namespace engine;
using engine::testing::angleDiff;
using engine::testing::TweenEngine;
using engine::testing::zAngle;

namespace {

struct Start {
  TweenKind kind;
  Vec3 amount;
  TweenParams params;
};

// Times must ascend within a case, because the engine can only be run forward.
struct Check {
  double time;
  bool aRunning, bRunning;
};

struct ConflictCase {
  const char* name;
  Start a;
  double bAt;  // game time at which b is started
  Start b;
  std::vector<Check> checks;
  bool bOnOtherObject = false;
  float angleAt4s = NAN;  // the object's z angle once everything has ended, where it tells
};

constexpr Vec3 kQuarter{0, 0, 90};
const TweenParams kTwoSeconds{.duration = 2, .ease = Ease::Linear};
// Takes p by value, so the shared kTwoSeconds stays as it is and its other fields carry over.
TweenParams with(TweenParams p, float duration, float delay, Ease ease, LoopType loop) {
  p.duration = duration;
  p.delay = delay;
  p.ease = ease;
  p.loop = loop;
  return p;
}
const Start kTurn{TweenKind::RotateBy, kQuarter, kTwoSeconds};

}  // namespace

TEST(TweenConflict, OneTweenPerObjectAndKind) {
  using enum TweenKind;
  // Angles follow from kTurn's 45 degrees per second: replaced at 0.5 s it has done 22.5, and the
  // newcomer adds its own 45 from there. In the repeat case a runs from 0.25 to 0.75 and from 1.0
  // to 1.5, and its third run falls due at 1.75, exactly when b's delay ends. A repeat is no new
  // beginning, so b takes over and a does not push it out.
  const ConflictCase cases[] = {
      {"identical is dropped", kTurn, 0.5, kTurn, {{0.5, true, false}, {2.0, false, false}}, false, 90},
      {"other amount replaces",
       kTurn,
       0.5,
       {RotateBy, {0, 0, 45}, kTwoSeconds},
       {{0.5, false, true}},
       false,
       22.5f + 45},
      {"other duration replaces",
       kTurn,
       0.5,
       {RotateBy, kQuarter, with(kTwoSeconds, 1, 0, Ease::Linear, LoopType::None)},
       {{0.5, false, true}}},
      {"other ease replaces",
       kTurn,
       0.5,
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 0, Ease::OutExpo, LoopType::None)},
       {{0.5, false, true}}},
      {"other loop replaces",
       kTurn,
       0.5,
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 0, Ease::Linear, LoopType::PingPong)},
       {{0.5, false, true}}},
      {"other delay replaces once its delay is over",
       kTurn,
       0.5,
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 0.5f, Ease::Linear, LoopType::None)},
       {{0.5, true, true}, {0.75, true, true}, {1.0, false, true}}},
      {"identical after a delay is dropped when it begins",
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 0.25f, Ease::Linear, LoopType::None)},
       0.5,
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 0.25f, Ease::Linear, LoopType::None)},
       {{0.5, true, true}, {0.75, true, false}}},
      {"a tween in its first delay is not running yet",
       {RotateBy, kQuarter, with(kTwoSeconds, 2, 1, Ease::Linear, LoopType::None)},
       0.25,
       {RotateBy, {0, 0, 45}, kTwoSeconds},
       {{0.5, true, true}, {0.75, true, true}, {1.0, true, false}}},
      {"repeats are exempt",
       {RotateBy, kQuarter, with(kTwoSeconds, 0.5f, 0.25f, Ease::Linear, LoopType::Loop)},
       0.25,
       {RotateBy, {0, 0, 45}, with(kTwoSeconds, 2, 1.5f, Ease::Linear, LoopType::None)},
       {{1.5, true, true}, {1.75, false, true}}},
      {"turns are another kind than degrees",
       kTurn,
       0.5,
       {RotateByTurns, {0, 0, 0.25f}, kTwoSeconds},
       {{0.5, true, true}, {2.25, false, true}},
       false,
       180},
      {"move by and move to are other kinds",
       {MoveBy, {1, 0, 0}, kTwoSeconds},
       0.5,
       {MoveTo, {0, 3, 0}, kTwoSeconds},
       {{0.5, true, true}}},
      {"other properties run side by side", kTurn, 0.5, {MoveBy, {1, 0, 0}, kTwoSeconds}, {{0.5, true, true}}},
      {"other objects are apart", kTurn, 0.5, kTurn, {{0.5, true, true}}, true},
  };
  for (const ConflictCase& c : cases) {
    SCOPED_TRACE(c.name);
    TweenEngine e;
    GameObject& go = e.scene().createObject("clock");
    GameObject& other = e.scene().createObject("other");
    TweenHandle a = e.tweens.start(go, c.a.kind, c.a.amount, c.a.params);
    ASSERT_TRUE(a);
    e.runUntil(c.bAt);
    TweenHandle b = e.tweens.start(c.bOnOtherObject ? other : go, c.b.kind, c.b.amount, c.b.params);
    for (const Check& k : c.checks) {
      // A first check at the time b was started runs no frame, so it sees the immediate effect of
      // start().
      e.runUntil(k.time);
      EXPECT_EQ(e.tweens.isRunning(a), k.aRunning) << "a at " << k.time << " s";
      EXPECT_EQ(e.tweens.isRunning(b), k.bRunning) << "b at " << k.time << " s";
    }
    if (!std::isnan(c.angleAt4s)) {
      e.runUntil(4);
      EXPECT_NEAR(angleDiff(zAngle(go), c.angleAt4s), 0, 1e-3f);
    }
  }
}

// A rotation that keeps being reissued faster than it lasts: the identical ones that meet
// it are dropped, so it turns once per run and never restarts halfway.
TEST(TweenConflict, ReissuedIdenticalRotationTurnsOncePerRun) {
  TweenEngine e;
  GameObject& go = e.scene().createObject("flipper");
  const TweenParams flip{.duration = 2.5f, .delay = 0.75f};
  std::vector<bool> ran;
  for (int beat = 1; beat <= 4; ++beat) {
    e.runUntil(beat);
    TweenHandle h = tween::rotateBy(go, {0, 0, 180}, flip);
    // A handle counts as running during its delay, so the question is put once the delay is over
    // and a clash has been settled.
    e.runUntil(beat + 0.75);
    ran.push_back(tween::isRunning(go, h));
  }
  // They begin at 1.75, 2.75, 3.75 and 4.75; the first runs until 4.25.
  EXPECT_EQ(ran, (std::vector<bool>{true, false, false, true}));
  // The second surviving run ends at 7.25 s, so 8 leaves room for both.
  e.runUntil(8);
  EXPECT_NEAR(angleDiff(zAngle(go), 0), 0, 1e-3f) << "two half turns";
}
