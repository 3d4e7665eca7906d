// Once a level runs, its frames allocate nothing: clocks turning, hazards moving, the
// bullet in flight, effects from their pools, the HUD's gauge draining. The frames in which
// objects are made or removed (the shot makes the bullet, a catch removes it, as the game
// is built), and the frame after, when a new object starts, are events, not the per-frame
// path, and are left out; each level first plays
// one whole shot, so pools and lists have grown to their size.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameRuntime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "tests/alloc/CountingAllocator.h"
#include "tests/game/PlaySession.h"

using namespace vx::testing;

namespace {

int liveObjects(engine::Scene& scene) {
  int n = 0;
  scene.forEachObject([&n](engine::GameObject& o) { n += !o.destroyPending(); });
  return n;
}

}  // namespace

TEST(FrameAllocations, NoneOnceALevelRuns) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under AddressSanitizer routine frames are not pooled (each is its own block, to catch misuse)";
#endif
  struct Case {
    const char* name;
    std::vector<Obj> objects;
    bool shoot;  // a shot before counting, and one while counting
    bool drawn;  // each frame drawn off-screen, as the window draws them
  };
  const Case cases[] = {
      {"turning clocks and a moving saw, the bullet resting",
       {{.type = 0, .pos = {0, -3}, .shooting = true, .speed = 2},
        {.type = 0, .pos = {0, 2}, .speed = 3},
        {.type = 4, .pos = {-1.5f, 0}, .move = {3, 0, 0}}},
       false,
       false},
      {"the next shot, in flight and caught",
       {{.type = 0, .pos = {0, -3.5f}, .shooting = true},
        {.type = 0, .pos = {0, -0.5f}},
        {.type = 0, .pos = {0, 2.5f}},
        {.type = 0, .pos = {0, 4.2f}}},
       true,
       false},
      {"the same shot drawn, with the HUD and the effects",
       {{.type = 0, .pos = {0, -3.5f}, .shooting = true},
        {.type = 0, .pos = {0, -0.5f}},
        {.type = 0, .pos = {0, 2.5f}},
        {.type = 4, .pos = {-1.5f, 1}, .move = {3, 0, 0}},
        {.type = 0, .pos = {0, 4.2f}}},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<engine::Renderer> renderer;
    if (c.drawn) {
      std::string why;
      renderer = engine::Renderer::createOffscreen(540, 960, app::shippedResourceRoot(), &why);
      ASSERT_TRUE(renderer) << why;
    }
    PlaySession s({levelRecord(1, c.objects)}, 1, renderer.get());
    s.load();
    s.runFor(1.0);
    if (c.shoot) {
      s.tap({2.2f, 1});
      s.runFor(1.0);
    }
    // The session's own trace listener builds a line per event; the window has none.
    s.runtime().trace().setListener(nullptr);
    std::string perFrame;
    long made = 0;
    bool changed = false;
    for (int f = 0; f < 120; ++f) {
      const int before = liveObjects(s.scene());
      startCountingAllocations();
      if (c.shoot && f == 6) s.tap({2.2f, 1});
      s.frame();
      const long n = stopCountingAllocations();
      // An object made or removed, or its first frame (its start runs then).
      const bool event = changed || liveObjects(s.scene()) != before;
      changed = liveObjects(s.scene()) != before;
      if (event) continue;
      made += n;
      if (n) perFrame += " frame " + std::to_string(f) + ": " + std::to_string(n);
    }
    EXPECT_EQ(made, 0) << "allocations in 120 frames:" << perFrame;
  }
}
