/*
 * Exercises an object pool through real scene objects: a small behaviour counts how often it was
 * built and handed out, and a fixture makes a pool of them in the current scene. The tests spawn
 * and take back objects, step the engine by fixed frames so delayed returns come due, and check
 * activity, idle counts and identity. Handles are kept rather than references, because they can
 * still be tested after the object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/kit/ObjectPool.h"
#include "tests/core/EngineFixture.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::BareEngine;
using engine::testing::LogCapture;

namespace {

struct Spark : Behaviour, PooledObject {
  int awakes = 0, spawns = 0;
  ObjectPool* pool = nullptr;
  float returnAfter = -1;  // < 0: the caller takes it back
  void awake() override { ++awakes; }
  void onSpawned(ObjectPool& p) override {
    ++spawns;
    pool = &p;
    if (returnAfter >= 0) p.Despawn(gameObject(), returnAfter);
  }
};

ObjectTemplate sparkTemplate(float returnAfter = -1) {
  return ObjectTemplate("Spark", [returnAfter](GameObject& root) {
    root.addComponent<Spark>().returnAfter = returnAfter;
    // The child makes each pooled object count as two in the scene, which the preload test relies
    // on.
    root.scene().createObject("Glow", &root.transform());
  });
}

struct PoolTest : ::testing::Test {
  BareEngine e;
  // Each call adds another "Pool" object to whichever scene is current, so a test that wants one
  // pool keeps the returned reference.
  ObjectPool& pool(float returnAfter = -1, int preload = 0) {
    return e.scene().createObject("Pool").addComponent<ObjectPool>(sparkTemplate(returnAfter), preload);
  }
};

}  // namespace

TEST_F(PoolTest, SpawnPlacesAndTellsTheObjectAndReusesTakenBackOnes) {
  ObjectPool& p = pool();
  Quat turn = Quat::fromZ(90);
  Handle<GameObject> a = p.Spawn({1, 2, 0}, turn);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_NEAR(a->transform().rotation().zAngle(), 90, 1e-4);
  // This raw pointer stays usable after the take-back because reuse keeps the same component; the
  // later counts are read through it.
  Spark* spark = a->getComponent<Spark>();
  EXPECT_EQ(spark->spawns, 1);
  EXPECT_EQ(spark->pool, &p);

  Handle<GameObject> b = p.Spawn({}, {});  // nothing idle: a second one
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(p.spawnedCount(), 2);

  p.Despawn(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(p.idleCount(), 1);
  Handle<GameObject> again = p.Spawn({-3, 0, 0}, {});
  EXPECT_EQ(again.get(), a.get()) << "an idle object is handed out before a new one is built";
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform().position(), (Vec3{-3, 0, 0}));
  EXPECT_EQ(spark->spawns, 2);
  EXPECT_EQ(spark->awakes, 1) << "reuse does not rebuild";
  EXPECT_EQ(p.idleCount(), 0);
}

TEST_F(PoolTest, PreloadedObjectsWaitInactive) {
  ObjectPool& p = pool(-1, 3);
  EXPECT_EQ(p.idleCount(), 3);
  EXPECT_EQ(e.scene().find("Spark"), nullptr) << "idle objects are inactive";
  p.Spawn({}, {});
  EXPECT_EQ(p.idleCount(), 2);
  // 1 + 3 * 2 = 7 even after the spawn, since it took an idle object instead of building a fourth.
  EXPECT_EQ(e.scene().objectCount(), 1u + 3u * 2u) << "pool + three sparks with a child each";
}

TEST_F(PoolTest, DelayedTakeBackWaitsInGameTime) {
  ObjectPool& p = pool();
  // At half speed nine 0.1 s frames are 0.9 s of real time, so a delay counted in real time would
  // already have ended at the first check.
  e.time.setTimeScale(0.5f);
  Handle<GameObject> o = p.Spawn({}, {});
  p.Despawn(*o, 0.5f);
  e.frames(9, 0.1f);  // 0.45 s of game time
  EXPECT_TRUE(o->activeSelf());
  e.frames(2, 0.1f);  // 0.55 s
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(p.idleCount(), 1);
}

TEST_F(PoolTest, ALaterDespawnReplacesTheEarlierOne) {
  ObjectPool& p = pool();
  Handle<GameObject> o = p.Spawn({}, {});
  p.Despawn(*o, 0.2f);
  p.Despawn(*o, 1.0f);
  // 0.5 s lies past the first delay and short of the second, so only the replaced request could
  // switch the object off here.
  e.frames(5, 0.1f);
  EXPECT_TRUE(o->activeSelf()) << "the 0.2 s take-back was replaced";

  // Taken back at once, handed out again: the stale 1 s take-back must not catch it.
  p.Despawn(*o);
  ASSERT_EQ(&p.Spawn({}, {}), o.get());
  // With the five frames before, 1.3 s have passed since the 1 s request, so a leftover one would
  // have fired by now.
  e.frames(8, 0.1f);
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(PoolTest, AnObjectCanReturnItselfWhenHandedOut) {
  ObjectPool& p = pool(0.3f);  // like an effect that returns after its duration
  Handle<GameObject> o = p.Spawn({}, {});
  // Checks at 0.2 s and 0.4 s stay clear of the 0.3 s limit, where float rounding could decide the
  // frame.
  e.frames(2, 0.1f);
  EXPECT_TRUE(o->activeSelf());
  e.frames(2, 0.1f);
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(p.Spawn({}, {}).getComponent<Spark>(), o->getComponent<Spark>());
}

TEST_F(PoolTest, PooledObjectsDieWithTheirSceneAndPoolButNotWithABorrower) {
  {  // the scene goes
    ObjectPool& p = pool();
    Handle<GameObject> o = p.Spawn({}, {});
    e.scenes.registerScene("Other", [](Scene&) {});
    // The pool dies with its scene, so from here on p must not be touched; only the handle is
    // asked.
    e.scenes.loadSceneNow("Other");
    EXPECT_FALSE(o);
  }
  {  // the pool goes
    ObjectPool& p = pool();
    Handle<GameObject> out = p.Spawn({}, {}), idle = p.Spawn({}, {});
    p.Despawn(*idle);
    e.scene().destroy(p.gameObject());
    e.frames(2);  // the pool goes at the end of one frame, its objects at the end of the next
    EXPECT_FALSE(out);
    EXPECT_FALSE(idle);
  }
  {  // a borrower that parented the object goes after giving it back
    ObjectPool& p = pool();
    GameObject& bullet = e.scene().createObject("Bullet");
    Handle<GameObject> o = p.Spawn({}, {});
    o->transform().setParent(&bullet.transform());
    // Giving back must come before the bullet's destruction: it unparents the object, which would
    // otherwise die as the bullet's child.
    p.Despawn(*o);
    e.scene().destroy(bullet);
    e.frames(1);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->transform().parent(), nullptr);
  }
}

TEST_F(PoolTest, ObjectsDestroyedElsewhereAreForgottenAndStrangersRefused) {
  ObjectPool& p = pool();
  Handle<GameObject> o = p.Spawn({}, {});
  p.Despawn(*o, 0.5f);
  e.scene().destroy(*o);
  // 40 * 0.05 = 2 s, well past the 0.5 s delay.
  e.frames(40, 0.05f);  // the pending take-back meets a dead handle
  EXPECT_FALSE(o);
  EXPECT_EQ(p.idleCount(), 0);
  EXPECT_TRUE(p.Spawn({}, {}).activeSelf());

  LogCapture log;
  GameObject& stranger = e.scene().createObject("Stranger");
  p.Despawn(stranger);
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_EQ(log.warnings.size(), 1u);
}
