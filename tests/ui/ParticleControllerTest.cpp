// Screen particles: bunches and their callbacks, the first-in first-out pool, the gate of
// the canvas's parent, and the canvas point under a world object. Frames are one physics
// step each, so a flight (25 steps and one more) and the 0.08 s spacing fall on frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/Barrels/CurvedAnimation.h"
#include "game/Barrels/ParticleController.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using game::CurvedAnimation;
using game::ParticleController;
using Target = ParticleController::eParticleTarget;

struct ParticleScene : UiEngine {
  Random random{7};
  GameObject* holder = nullptr;  // the canvas's parent
  ParticleController* pc = nullptr;
  GameObject* counter = nullptr;
  std::vector<std::string> log;

  ParticleScene() {
    services.random = &random;
    RectTransform& root = canvas();
    RectTransform& held = box("Holder", root, {0, 0, 1080, 1920});
    holder = &held.gameObject();
    RectTransform& layer = box("Layer", held, {0, 0, 1080, 1920});
    counter = &box("Counter", root, {900, 80, 100, 100}).gameObject();
    pc = &layer.gameObject().addComponent<ParticleController>();
    pc->CanvasRect = layer;
    pc->ParticleTargets = {Handle<GameObject>(counter)};
    pc->ParticleSprites = {"Sprites/gem"};
    pc->particleTemplate = ObjectTemplate("Particle", [](GameObject& go) {
      go.addComponent<RectTransform>();
      go.addComponent<Image>("Sprites/star");
      go.addComponent<CurvedAnimation>();
    });
  }
  ParticleController::Action note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
  void runSteps(int n) {
    for (int i = 0; i < n; ++i) loop.runFrame(Time::kFixedDeltaTime);
  }
  // The particles in creation order (the layer's children).
  std::vector<CurvedAnimation*> particles() const {
    std::vector<CurvedAnimation*> out;
    pc->CanvasRect->gameObject().getComponentsInChildren(out, true);
    return out;
  }
};

TEST(ParticleController, BunchCallbacksForZeroOneAndThreeSteps) {
  struct Case {
    int steps;
    std::vector<std::string> log;  // spawns note how many fly at that moment
  };
  const Case cases[] = {
      {0, {}},
      {1, {"spawn 1", "end"}},
      {3, {"spawn 1", "spawn 2", "spawn 3", "interval", "interval", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ParticleScene s;
    ParticleController& pc = *s.pc;
    pc.SpawnBunch(c.steps, {100, 1500, 0}, "Sprites/gem", Target::coins, 0.08f, s.note("end"), s.note("interval"),
                  [&s, &pc] { s.log.push_back("spawn " + std::to_string(pc.InFlightCount())); });
    s.runSteps(60);
    EXPECT_EQ(s.log, c.log);
    EXPECT_EQ(pc.CreatedCount(), c.steps);
    EXPECT_EQ(pc.PooledCount(), c.steps) << "every particle is back, inactive";
    for (CurvedAnimation* p : s.particles()) {
      EXPECT_FALSE(p->gameObject().activeSelf());
      EXPECT_EQ(p->mRenderer()->sprite(), "Sprites/gem");
    }
  }
}

TEST(ParticleController, FiftyOverFourSecondsThenTheFullPoolServesTheNextBunch) {
  ParticleScene s;
  ParticleController& pc = *s.pc;
  std::vector<double> spawnedAt;
  int mostInFlight = 0, arrived = 0;
  auto arrive = [&arrived] { ++arrived; };
  pc.SpawnBunch(50, {540, 1500, 0}, "", Target::coins, 0.08f, arrive, arrive, [&] {
    spawnedAt.push_back(s.time.time());
    mostInFlight = std::max(mostInFlight, pc.InFlightCount());
  });
  s.runSteps(250);
  ASSERT_EQ(spawnedAt.size(), 50u);
  EXPECT_NEAR(spawnedAt.back() - spawnedAt.front(), 49 * 0.08, 0.021);
  EXPECT_EQ(arrived, 50);
  // A flight lasts about half a second: only the particles of that span coexist.
  EXPECT_EQ(pc.CreatedCount(), mostInFlight);
  EXPECT_LT(pc.CreatedCount(), 10);
  EXPECT_EQ(pc.PooledCount(), pc.CreatedCount());

  // Fifty at once: the pool grows to fifty, and a later bunch of fifty makes none.
  for (int i = 0; i < 50; ++i) pc.SpawnParticle({540, 1500, 0}, "", Target::coins);
  EXPECT_EQ(pc.CreatedCount(), 50);
  s.runSteps(40);
  EXPECT_EQ(pc.PooledCount(), 50);
  pc.SpawnBunch(50, {540, 1500, 0}, "", Target::coins, 0.08f);
  s.runSteps(250);
  EXPECT_EQ(pc.CreatedCount(), 50);
  EXPECT_EQ(pc.PooledCount(), 50);
}

TEST(ParticleController, IdleParticlesAreReusedInTheOrderTheyFinished) {
  ParticleScene s;
  ParticleController& pc = *s.pc;
  for (int i = 0; i < 3; ++i) pc.SpawnParticle({540, 1500, 0}, "", Target::coins);
  std::vector<CurvedAnimation*> made = s.particles();
  ASSERT_EQ(made.size(), 3u);
  // The first made finishes last, the second first.
  made[0]->speed = 0.02f;
  made[1]->speed = 0.1f;
  made[2]->speed = 0.05f;
  s.runSteps(80);
  ASSERT_EQ(pc.PooledCount(), 3);
  std::vector<CurvedAnimation*> handedOut;
  for (int i = 0; i < 3; ++i) {
    pc.SpawnParticle({540, 1500, 0}, "", Target::coins);
    for (CurvedAnimation* p : made)
      if (p->gameObject().activeSelf() && std::find(handedOut.begin(), handedOut.end(), p) == handedOut.end())
        handedOut.push_back(p);
  }
  EXPECT_EQ(handedOut, (std::vector<CurvedAnimation*>{made[1], made[2], made[0]}));
  EXPECT_EQ(pc.CreatedCount(), 3);
}

TEST(ParticleController, InactiveCanvasParentGatesSlotsButNotTransforms) {
  ParticleScene s;
  ParticleController& pc = *s.pc;
  s.holder->setActive(false);
  pc.SpawnParticle({540, 1500, 0}, "", Target::coins, s.note("slot arrived"));
  EXPECT_EQ(pc.CreatedCount(), 0) << "nothing is made for a slot";
  pc.SpawnParticle({540, 1500, 0}, "", s.counter->transform(), s.note("transform arrived"));
  EXPECT_EQ(pc.CreatedCount(), 1);
  EXPECT_EQ(pc.InFlightCount(), 1) << "a particle is handed out for a transform";
  s.runSteps(40);
  // It cannot fly while its canvas is hidden; shown again, it is back in the pool and
  // not left frozen on screen.
  s.holder->setActive(true);
  EXPECT_EQ(pc.PooledCount(), 1);
  EXPECT_FALSE(s.particles()[0]->gameObject().activeSelf());
  EXPECT_TRUE(s.log.empty()) << "the dropped callback never runs";

  // A flight cut short by hiding the canvas goes back to the pool the same way.
  pc.SpawnParticle({540, 1500, 0}, "", Target::coins, s.note("arrived"));
  s.runSteps(5);
  s.holder->setActive(false);
  s.runSteps(40);
  s.holder->setActive(true);
  EXPECT_EQ(pc.PooledCount(), 1);
  EXPECT_EQ(pc.CreatedCount(), 1);
  EXPECT_TRUE(s.log.empty());
  pc.SpawnParticle({540, 1500, 0}, "", Target::coins, s.note("arrived"));
  s.runSteps(40);
  EXPECT_EQ(s.log, std::vector<std::string>{"arrived"});
}

TEST(ParticleController, WorldPointsMapToTheCanvasUnderThem) {
  struct Case {
    Vec2 camera;
    bool hasCamera;
    Vec3 world;
    Vec2 canvas;
  };
  const Case cases[] = {
      {{}, false, {0, 0, 0}, {540, 960}},
      {{}, false, {2.8125f, 5, 0}, {1080, 0}},
      {{}, false, {-2.8125f, -5, 3}, {0, 1920}},
      {{1, 0}, true, {1, 0, 0}, {540, 960}},  // the view follows the scene's camera
  };
  for (const Case& c : cases) {
    ParticleScene s;
    if (c.hasCamera) {
      GameObject& cam = s.scene().createObject("Camera");
      cam.setTag("MainCamera");
      cam.transform().setPosition({c.camera, -10});
    }
    GameObject& thing = s.scene().createObject("Thing");
    thing.transform().setPosition(c.world);
    Vec3 p = s.pc->transformWorldToCanvas(thing.transform());
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.world.x << "," << c.world.y;
  }
}

}  // namespace
}  // namespace engine::testing
