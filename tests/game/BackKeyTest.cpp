// The device's back key acts on the topmost thing on screen: a question says no, a notice or
// a reveal closes, an ad closes only once it has been watched, and only with no modal on
// screen does it close the top panel or, in play, act as the back button.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "PlaySession.h"
#include "engine/ads/HouseAds.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Application.h"
#include "engine/input/DeviceKeys.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "game/Economy/UIDailyController.h"
#include "game/common/StorageAlerts.h"

using namespace vx::testing;

namespace {

void back(MenuSession& m) {
  m.rt->keys().release("back");
  m.frames(2);
}

std::string key(double t) { return Json{{"t", t}, {"key", "back"}}.dump(); }

}  // namespace

TEST(BackKey, AnswersTheTopModalOfTheMenuFirst) {
  struct Case {
    const char* name;
    std::map<std::string, int> prefs;
    bool mobile = false;
    std::vector<std::string> clicks;
    std::function<void(MenuSession&)> then = {};  // after the clicks, before the first back
    int backs = 1;
    std::vector<std::string> shown;   // on screen after the backs
    std::vector<std::string> hidden;  // gone after the backs
    bool alertOpen = false;
    bool adShowing = false;
    int gems = 0;
  };
  auto alertOverSettings = [](MenuSession& m) {
    game::TellStorage(m.rt->services(), game::StorageNotice::SaveFailed);
    m.frames(2);
  };
  auto wait = [](double seconds) { return [seconds](MenuSession& m) { m.frames(static_cast<int>(seconds * 60)); }; };
  const Case cases[] = {
      {"purchase question says no",
       {{"GEMS", 30}},
       false,
       {"btnStore", "StoreSlot_1"},
       {},
       1,
       {"storeUI"},
       {"purchaseDialog"},
       false,
       false,
       30},
      {"then the store closes",
       {{"GEMS", 30}},
       false,
       {"btnStore", "StoreSlot_1"},
       {},
       2,
       {},
       {"storeUI"},
       false,
       false,
       30},
      {"character reveal ends",
       {{"GEMS", 10}},
       false,
       {"btnStore", "StoreSlot_1", "acceptButton"},
       {},
       1,
       {"storeUI"},
       {"bfdPanel"}},
      {"free-gems question says no", {{"MaxLevelSolved", 1}}, false, {"btnFreeGems"}, {}, 1, {}, {"freeGemsUI"}},
      {"daily reveal ends",
       {{"MaxLevelSolved", 9}},
       false,
       {"btnDaily"},
       [](MenuSession& m) { m.get<game::UIDailyController>("dailyUI")->EnableCharacterBFD(1); },
       1,
       {"dailyUI"},
       {"dailyBfdPanel"}},
      {"alert over the settings", {}, false, {"btnSetting"}, alertOverSettings, 1, {"settingUI"}, {}},
      {"then the settings", {}, false, {"btnSetting"}, alertOverSettings, 2, {}, {"settingUI"}},
      {"the quit question closes itself", {}, false, {}, {}, 2, {}, {}, false},
      {"rewarded video still to be watched",
       {{"MaxLevelSolved", 1}},
       true,
       {"btnFreeGems", "btnFreeGemsAccept"},
       wait(1),
       1,
       {"HouseAd", "freeGemsUI"},
       {},
       false,
       true,
       0},
      {"rewarded video once watched",
       {{"MaxLevelSolved", 1}},
       true,
       {"btnFreeGems", "btnFreeGemsAccept"},
       wait(7),
       1,
       {},
       {"HouseAd", "freeGemsUI"},
       false,
       false,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuSession m;
    seedPrefs(m.sim, {}, c.prefs);
    m.mobile = c.mobile;
    m.start(0);
    for (const std::string& name : c.clicks) m.click(name);
    if (c.then) c.then(m);
    for (int i = 0; i < c.backs; ++i) back(m);
    for (const std::string& name : c.shown) EXPECT_TRUE(m.shown(name)) << name;
    for (const std::string& name : c.hidden) EXPECT_FALSE(m.shown(name)) << name;
    EXPECT_EQ(m.rt->alerts().current() != nullptr, c.alertOpen) << "no quit question behind a modal";
    EXPECT_EQ(m.rt->ads().showing().has_value(), c.adShowing);
    EXPECT_FALSE(m.rt->services().app->quitRequested());
    EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), c.gems);
  }
}

TEST(BackKey, AnInterstitialClosesOnlyOnceItsCloseButtonIsOffered) {
  MenuSession m;
  m.start(0);
  m.rt->ads().showInterstitial();
  m.frames(60);  // a second: still to be watched
  back(m);
  EXPECT_TRUE(m.rt->ads().showing().has_value());
  EXPECT_EQ(m.rt->alerts().current(), nullptr);
  m.frames(3 * 60);
  back(m);
  EXPECT_FALSE(m.rt->ads().showing().has_value());
  EXPECT_EQ(m.rt->alerts().current(), nullptr) << "the back key went to the ad, not to the menu";
}

// The question used to stay armed under a store closed by the back key, and a tap on the
// store shown again bought the item without a yes.
TEST(BackKey, APurchaseQuestionNeverOutlivesItsStore) {
  MenuSession m;
  seedPrefs(m.sim, {}, {{"GEMS", 30}});
  m.start(0);
  m.click("btnStore");
  m.click("StoreSlot_1");
  ASSERT_TRUE(m.shown("purchaseDialog"));
  // However the store goes away (the back key answers the question first), it comes back
  // without the question.
  m.object("storeUI")->setActive(false);
  m.frames(2);
  m.click("btnStore");
  EXPECT_TRUE(m.shown("storeUI"));
  EXPECT_FALSE(m.shown("purchaseDialog"));
  EXPECT_FALSE(m.rt->ui().elementCentre("acceptButton").has_value());
  EXPECT_EQ(m.rt->prefs().getInt("GEMS", 0), 30);
  EXPECT_FALSE(m.rt->prefs().hasKey("Char_1"));
}

TEST(BackKey, BackThenReopenedStoreBuysNothing) {
  Simulator sim;
  seedPrefs(sim, {}, {{"GEMS", 30}});
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  o.seconds = 3.5;
  o.dumpAt = {3.4};
  SimRun r = sim.run(o, {click(0.3, "btnStore"), click(0.8, "StoreSlot_1"), key(1.3), key(1.8), click(2.3, "btnStore"),
                         click(2.8, "acceptButton")});
  EXPECT_EQ(r.prefInt("GEMS"), 30);
  EXPECT_EQ(r.prefInt("Char_1", -1), -1) << "bought without a yes";
  EXPECT_EQ(r.soundCount("cashSound"), 0);
  auto shown = lastDump(r);
  EXPECT_TRUE(shown["storeUI"]);
  EXPECT_FALSE(shown["purchaseDialog"]);
  EXPECT_TRUE(r.events("alert").empty()) << "two backs: the question, then the store";
}

TEST(BackKey, ThePlaySceneAnswersItsConfirmDialogAndStaysInPlay) {
  Simulator sim;
  sim.setLevels({levelRecord(
      1, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}, {.type = 17, .pos = {2, 0}}})});
  seedPrefs(sim, {{"LEVELS_WITH_GEMS", kGemOfLevelOne}, {"GEMS_TIME_KEY", kRenewalNotYetDue}},
            {{"GEMS_ENABLED", 1}, {"TUTORIAL1", 1}});
  app::SimulateOptions o;
  o.seconds = 3.5;
  o.reward = "gem";
  o.dumpAt = {3.4};
  // The back button asks whether to give the gem up; the key says no, then asks again.
  SimRun r = sim.run(o, {click(1.5, "btnBack"), key(2.0), key(2.5)});
  EXPECT_EQ(r.scenes(), std::vector<std::string>{"GameScene"});
  EXPECT_EQ(r.soundCount("alertOpenSound"), 2);
  EXPECT_TRUE(lastDump(r)["GemWarning"]) << "the second back is the back button's, which asks again";
  EXPECT_EQ(r.prefString("LEVELS_WITH_GEMS"), kGemOfLevelOne);
}

TEST(BackKey, TutorialStepsCloseOneAtATimeAndTimeComesBackWithTheLast) {
  std::vector<std::string> records;
  for (int n = 1; n <= 9; ++n)
    records.push_back(levelRecord(n, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}));
  PlaySession p(records);
  game::GameManager::levelLoaded = 9;  // asks for the bullet-time and the gems steps at once
  p.load();
  p.runFor(1);
  ASSERT_EQ(p.count("TutorialTwo"), 1);
  ASSERT_EQ(p.count("TutorialGems"), 1);
  auto pressBack = [&] {
    p.runtime().keys().release("back");
    p.runFor(0.1);
  };
  pressBack();
  EXPECT_EQ(p.count("TutorialGems"), 0) << "the step shown last is on top";
  EXPECT_EQ(p.count("TutorialTwo"), 1);
  EXPECT_EQ(p.runtime().time().timeScale(), 0);
  pressBack();
  EXPECT_EQ(p.count("TutorialTwo"), 0);
  EXPECT_EQ(p.runtime().time().timeScale(), 1);
  EXPECT_EQ(p.scene().name(), "GameScene") << "no back button behind the steps";
  EXPECT_FALSE(p.runtime().scenes().loadPending());
}

// Behind the curtain of a scene change the menu's panels are on their way out: the key
// neither closes one nor, once none is left, asks to quit over the level being opened.
TEST(BackKey, TheMenuIgnoresItBehindTheCurtain) {
  Simulator sim;
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.seconds = 2.5;
  // The curtain covers from the level's tap at 0.9 s until the play scene loads.
  SimRun r = sim.run(o, {click(0.3, "btnLevelMode"), click(0.6, "islandCard1"), click(0.9, "levelItem1"), key(0.95),
                         key(1.0), key(1.05), key(1.1)});
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"FirstScene", "GameScene"}));
  EXPECT_TRUE(r.events("alert").empty()) << "no quit question";
}
