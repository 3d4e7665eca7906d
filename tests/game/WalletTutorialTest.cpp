// The gem wallet's arithmetic, storage and event; the tutorial's once-per-installation
// steps; and bullet time driven through the runtime: its time scale, panel, tries and star.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "HudTestSupport.h"
#include "PlaySession.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/input/InputRouter.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Barrels/ScaleTweener.h"
#include "game/Economy/GemWallet.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/ClearOfPlay.h"
#include "game/Screens/GameplayUI.h"
#include "game/common/PlayView.h"

using namespace vx::testing;

// The sum is clamped at both ends: 3 and -10 give 0 rather than -7, and INT_MAX - 2 plus 5 stays
// at INT_MAX instead of overflowing. A negative balance counts as 0 before the amount is added, so
// -7 and 2 give 2, not 0.
TEST(GemWallet, SumsSaturateAndNeverGoBelowZero) {
  struct Case {
    int balance, amount, expected;
  };
  const Case cases[] = {
      {25, -10, 15}, {0, 5, 5},      {10, 0, 10}, {3, -10, 0}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 2, 5, INT_MAX},
      {-7, 2, 2},    {0, INT_MIN, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(game::GemWallet::saturatedBalance(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

TEST(GemWallet, StoresThroughTheVerifiedStoreAndAnnouncesTheReadBackBalance) {
  Simulator sim;  // for its temporary folder
  auto file = sim.common.dataDir / "prefs.db";
  std::vector<int> heard;
  {
    // Both stores live in this block only, so they are gone before the file is opened again below
    // and the last check reads what reached the disk.
    engine::PreferenceStore prefs(file);
    engine::VerifiedPreferenceStore verified(prefs, std::vector<unsigned char>(32, 7));
    engine::Services run;
    run.verifiedPrefs = &verified;
    EXPECT_EQ(game::GameManager::GetGems(run), 0) << "no key reads as 0";
    game::GameManager::AddGems(run, 5);  // no listener: only written
    auto token = game::GameManager::OnCurrencyChangedEvent.subscribe([&](int g) { heard.push_back(g); });
    // Starting from 5, the balance goes to 25, 15, 15 and 0. An amount of 0 still announces, and
    // spending 100 out of 15 stops at 0 and still returns true.
    for (int amount : {20, -10, 0, -100}) EXPECT_TRUE(game::GameManager::AddGems(run, amount));
    // The event is static and the handler holds a reference to the local vector: left subscribed,
    // it would write to a dead object when a later test adds gems.
    game::GameManager::OnCurrencyChangedEvent.unsubscribe(token);
    EXPECT_TRUE(verified.verify("GEMS"));
  }
  EXPECT_EQ(heard, (std::vector<int>{25, 15, 15, 0}));
  engine::PreferenceStore reopened(file);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(reopened.getInt("GEMS", -1), 0) << "a spend beyond the balance leaves 0, never a debt";
}

TEST(Tutorial, EachStepShowsOncePerInstallation) {
  struct Case {
    int level;
    std::vector<std::string> keys;      // written on the first start, in order
    std::vector<std::string> overlays;  // created then
  };
  const Case cases[] = {
      {1, {"TUTORIAL1"}, {"TutorialOne"}},
      {5, {}, {}},
      {9, {"TUTORIAL2.1", "GEMS_ENABLED", "TUTORIAL_GEMS"}, {"TutorialTwo", "TutorialGems"}},
  };
  for (const Case& c : cases) {
    // A new simulator for each case starts with no keys, while the two runs inside a case share
    // its data: the first run writes the keys and the second finds them.
    Simulator sim;
    std::vector<std::string> levels;
    // A level beyond the number of records does not exist for LevelFile, so level 9 needs nine of
    // them.
    for (int n = 1; n <= c.level; ++n)
      levels.push_back(levelRecord(n, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}));
    sim.setLevels(levels);
    app::SimulateOptions o;
    o.level = c.level;
    o.seconds = 1;
    o.dumpAt = {0.5};
    for (int run = 0; run < 2; ++run) {
      SimRun r = sim.run(o, {tap(0.6, {1.5f, -3})});
      std::vector<std::string> keys, overlays;
      for (const Json& p : r.events("pref")) {
        std::string k = p["key"];
        if (k.rfind("TUTORIAL", 0) == 0 || k == "GEMS_ENABLED") keys.push_back(k);
      }
      const std::vector<Json> dumps = r.events("dump");
      ASSERT_EQ(dumps.size(), 1u);
      for (const Json& obj : dumps[0]["objects"]) {
        std::string n = obj["name"];
        // "Tutorial" itself has 8 letters, so the length check leaves out the parent object; the
        // parent check keeps only its direct children.
        if (n.rfind("Tutorial", 0) == 0 && n.size() > 8 && obj.value("parent", std::string()) == "Tutorial")
          overlays.push_back(n);
      }
      EXPECT_EQ(keys, run == 0 ? c.keys : std::vector<std::string>{}) << c.level << " run " << run;
      EXPECT_EQ(overlays, run == 0 ? c.overlays : std::vector<std::string>{}) << c.level << " run " << run;
      // The explaining overlays stop the game's time until they are dismissed.
      bool paused = run == 0 && c.level >= 6;
      // The tap comes at 0.6 s, after the dump, and can shoot only while time runs: level 9 stays
      // silent in its first run and shoots in its second.
      EXPECT_EQ(r.hasSound("cannonShot"), !paused) << c.level << " run " << run;
    }
  }
}

namespace {

// A headless runtime on a level of two clocks, driven frame by frame.
struct BulletTimeRun {
  // Declared before rt, so the runtime is destroyed first, while the simulator it was configured
  // from is still alive.
  Simulator sim;
  std::unique_ptr<app::GameRuntime> rt;

  explicit BulletTimeRun(int tries) {
    sim.setLevels(
        {levelRecord(1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}, 30, tries)});
    // No tutorial hint in the way.
    seedPrefs(sim, {}, {{"TUTORIAL1", 1}});
    // These are static and outlive a test, so they are set again for each run, before the scene
    // loads.
    game::GameManager::levelLoaded = 1;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
    app::RuntimeConfig config;
    config.common = sim.common;
    rt = std::make_unique<app::GameRuntime>(config);
    rt->loadScene("GameScene");
  }
  void frames(double seconds) {
    // Rounding gives whole frames whatever the last bits of the product are: 0.7 s is 42 frames
    // and 1.0 / 60 is exactly one.
    for (long i = 0; i < std::lround(seconds * 60); ++i) rt->runFrame(1.0f / 60);
  }
  // The viewport's y grows upwards and the canvas's downwards, hence 1 - v.y: a viewport y of 0.3
  // lands at 1344 of 1920. No frame runs between press and release, so two calls in a row are two
  // taps in the same frame.
  void tapAt(engine::Vec2 world) {
    engine::Vec2 v = game::PlayView::worldToViewport(world);
    engine::Vec2 canvas{v.x * 1080, (1 - v.y) * 1920};
    rt->input().press(canvas);
    rt->input().release(canvas);
  }
  float scale() { return rt->time().timeScale(); }
  game::GameManager& gm() { return *rt->gameManager(); }
  float panelAlpha() { return gm().bulletTimeController->timePanel->getComponent<engine::CanvasGroup>()->alpha(); }
};

}  // namespace

TEST(BulletTime, GlidesDownAndBackInRealTimeAndSpendsOneTry) {
  BulletTimeRun run(2);
  run.frames(0.5);
  // Two taps on the shooting clock in one frame start it once.
  run.tapAt({0, -2});
  run.tapAt({0, -2});
  run.frames(0.7);
  EXPECT_NEAR(run.scale(), 1 - 0.7f / 2, 0.02f) << "half-way down after 0.7 s of real time";
  // The panel fades in as time slows: its alpha is 1 minus the time scale, here 1 - 0.65.
  EXPECT_NEAR(run.panelAlpha(), 0.35f, 0.03f);
  run.frames(0.8);
  EXPECT_LE(run.scale(), 0.3f);
  // A frame lowers the scale by 1/120, so the last step may end that much below 0.3, plus float
  // rounding. Without a stop, 1.5 s of gliding would reach 0.25 and fail here.
  EXPECT_GT(run.scale(), 0.3f - 1.0f / 120 - 1e-4f) << "stops at the first step past 0.3";
  // Two shots in one frame: one fires and ends bullet time; one try is spent.
  run.tapAt({1.5f, -3});
  run.tapAt({-1.5f, -3});
  run.frames(1.0 / 60);
  // Had both taps counted as shots, no try would be left.
  EXPECT_EQ(run.gm().currentBulletTimeTrys, 1);
  EXPECT_EQ(run.gm().gameplayUI->bulletTimeTrysText->text(), "1");
  run.frames(1.5);
  EXPECT_GE(run.scale(), 1.0f);
  EXPECT_EQ(run.gm().getGameState(), game::GameState::LevelCompleted);
  run.frames(1);
  EXPECT_TRUE(run.gm().gameplayUI->scoreStars[0]->gameObject().activeSelf()) << "a try left: the bullet-time star";
}

TEST(BulletTime, TheLastTryClosesTheHudStarAndLosesTheScoreStar) {
  BulletTimeRun run(1);
  run.frames(0.5);
  run.tapAt({0, -2});
  run.frames(0.5);
  run.tapAt({1.5f, -3});
  run.frames(2.5);
  game::GameplayUI& ui = *run.gm().gameplayUI;
  EXPECT_EQ(run.gm().currentBulletTimeTrys, 0);
  EXPECT_EQ(ui.bulletTimeTrysText->text(), "0");
  EXPECT_FALSE(ui.bulletTimeStarImg->gameObject().activeSelf());
  EXPECT_EQ(run.gm().getGameState(), game::GameState::LevelCompleted);
  EXPECT_FALSE(ui.scoreStars[0]->gameObject().activeSelf());
  // The second star does show, so the first one is off because the last try was spent, not because
  // the score screen has yet to open.
  EXPECT_TRUE(ui.scoreStars[1]->gameObject().activeSelf());
}

TEST(Tutorial, TheHintBubbleSitsClearOfTheClocks) {
  // Clocks low, high or in the middle: the bubble takes the tallest free stretch between
  // the HUD and the floor, never over a clock.
  struct Case {
    float shooterY, targetY;
  };
  for (const Case& c : {Case{-2, 2}, Case{-4, 3.5f}, Case{-3.5f, -1}}) {
    SCOPED_TRACE(c.targetY);
    PlaySession s(
        {levelRecord(1, {{.type = 0, .pos = {0, c.shooterY}, .shooting = true}, {.type = 0, .pos = {0, c.targetY}}})});
    s.load();
    s.runFor(0.8);
    engine::GameObject* bubble = s.scene().find("TutorialBubble");
    ASSERT_TRUE(bubble);
    const engine::RectF box = bubble->getComponent<engine::RectTransform>()->canvasRect();
    std::vector<game::ClockController*> clocks;
    s.scene().findObjectsOfType(clocks);
    ASSERT_EQ(clocks.size(), 2u);
    for (game::ClockController* clock : clocks) {
      // The clock's canvas span, its turning arrow included (about 1.3 units across).
      const float y = (5 - clock->transform().position().y) * 192;
      // The canvas has 192 units to one world unit, with world y 5 at its top: a clock at y -2 is
      // centred at 1344 and takes up 1344 ± 124.8. The bubble must lie wholly below or wholly
      // above that span.
      EXPECT_TRUE(box.y > y + 0.65f * 192 || box.y + box.h < y - 0.65f * 192)
          << "bubble " << box.y << ".." << box.y + box.h << ", clock at " << y;
    }
  }
}

TEST(Tutorial, TheClearStretchIsTheTallestFreeOne) {
  struct Case {
    std::vector<engine::Vec2> blocked;
    float centre;
  };
  // The band runs from 200 to 1800. Blocking 400 to 900 leaves 200 units above and 900 below, so
  // the middle of 900 to 1800 wins. In the nested case the inner span's end at 1000 must not
  // replace the outer one's at 1200, or the answer would be 1400.
  const Case cases[] = {
      {{}, 1000},                          // nothing in the way: the band's middle
      {{{400, 900}}, 1350},                // the free part below
      {{{1500, 1300}, {600, 200}}, 950},   // between two, given in any order
      {{{0, 2000}}, 1000},                 // all blocked: the middle
      {{{700, 1200}, {900, 1000}}, 1500},  // nested spans
  };
  for (const Case& c : cases) {
    std::vector<engine::Vec2> blocked = c.blocked;
    EXPECT_FLOAT_EQ(game::clearCentre(200, 1800, blocked), c.centre);
  }
}
