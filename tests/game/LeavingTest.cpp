// Leaving an attempt: what the old scene was doing must not reach the next one.

#include <gtest/gtest.h>

#include "PlaySession.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "game/Screens/GameplayUI.h"

using namespace vx::testing;

namespace {

std::vector<Obj> straightShot() { return {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}; }

}  // namespace

TEST(Leaving, RetryDuringABulletTimeGlideStartsTheNextAttemptAtFullSpeed) {
  PlaySession s({levelRecord(1, straightShot())});
  s.load();
  s.runFor(0.6);
  s.tap({0, -2});  // bullet time: the glide down begins
  s.runFor(0.2);
  ASSERT_LT(s.runtime().time().timeScale(), 1.0f);
  game::GameplayUI::instance()->HandleRetryButton();
  s.runFor(2.0);  // behind the curtain, the reload, and a moment of the new attempt
  EXPECT_FLOAT_EQ(s.runtime().time().timeScale(), 1.0f);
}

TEST(Leaving, StarsAreKeptForTheSolvedLevelWhenNextIsPressedAtOnce) {
  PlaySession s({levelRecord(1, straightShot()), levelRecord(2, straightShot())});
  s.load();
  s.runFor(0.5);
  s.tap({1.5f, -3});
  for (int i = 0; i < 600 && !s.gm().stopCheck; ++i) s.frame();
  ASSERT_TRUE(s.gm().passLevel);
  s.runFor(0.55);  // the panel is up, the bullet-time star is due at 0.6 s
  game::GameplayUI::instance()->HandleNextButton();
  s.runFor(1.0);
  EXPECT_EQ(s.runtime().prefs().getString("StarByBulletTime"), "1;");
}
