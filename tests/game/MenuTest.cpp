// The menu scene: which levels an island's list lets the player start and the stars it
// shows, the island reopened after a level, the back key over the window stack, the
// settings that outlive a run, and the ways from the menu into play and back.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "app/GameRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/DeviceKeys.h"
#include "engine/input/InputRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SnapCarousel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/IslandSelectionController.h"
#include "game/Levels/LevelSelectionItemController.h"
#include "game/Levels/LevelSelectionWindow.h"
#include "game/Screens/UiManagerScript.h"

using namespace vx::testing;
using game::GameManager;

namespace {

// 30 levels: island 1 is full, island 2 holds five, the rest have none.
std::vector<std::string> thirtyLevels() {
  std::vector<std::string> levels;
  for (int n = 1; n <= 30; ++n)
    levels.push_back(levelRecord(n, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}));
  return levels;
}

// The levels are in place once the object is built, so a test only has to seed preferences, if it
// needs them, before calling start().
struct MenuRun : MenuSession {
  MenuRun() { sim.setLevels(thirtyLevels()); }
};

// Builds one line of scripted input for the simulator: the back key at second t. answer() does the
// same for a tap on an alert's button, where 0 is yes and 1 is no in the quit question.
std::string key(double t) { return Json{{"t", t}, {"key", "back"}}.dump(); }
std::string answer(double t, int button) { return Json{{"t", t}, {"alert", button}}.dump(); }

}  // namespace

TEST(LevelList, LocksAndStarsFollowTheProgressRecords) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> texts;
    int maxSolved;           // -1: absent
    std::set<int> playable;  // among levels 1..6
    // Earned marks of levels 1..3: time, scenario, bullet time.
    std::array<std::array<bool, 3>, 3> stars;
    const char* firstIsland;  // star counter of island 1
  };
  // One level past the highest solved is open as well: with 3 stored, levels 1 to 4 can be played.
  // In the second case level 1 has two marks and levels 2 and 3 one each, which makes 4 out of 25
  // levels times 3 stars.
  const Case cases[] = {
      {"fresh install", {}, -1, {1}, {}, "0 / 75"},
      {"levels 1 to 3 solved",
       {{"LevelSolved", "1;2;3;"}, {"LevelHasStar", "1;3;"}, {"LevelStarCollected", "2;"}, {"StarByBulletTime", "1;"}},
       3,
       {1, 2, 3, 4},
       {{{true, false, true}, {false, true, false}, {true, false, false}}},
       "4 / 75"},
      // A solved level stays open even when the highest solved level is stored lower.
      {"solved out of order", {{"LevelSolved", "1;5;"}}, 1, {1, 2, 5}, {}, "0 / 75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun m;
    std::map<std::string, int> ints;
    // For -1 the key is left out altogether, so the fresh install runs with no stored value rather
    // than with a zero.
    if (c.maxSolved >= 0) ints["MaxLevelSolved"] = c.maxSolved;
    seedPrefs(m.sim, c.texts, ints);
    m.start(1);  // back from level 1: island 1's list is open
    for (int n = 1; n <= 6; ++n) {
      auto* item = m.get<game::LevelSelectionItemController>("levelItem" + std::to_string(n));
      ASSERT_TRUE(item) << n;
      bool open = c.playable.count(n) > 0;
      EXPECT_EQ(item->Playable(), open) << "level " << n;
      EXPECT_EQ(item->selectLevelButton->interactable(), open) << "level " << n;
      EXPECT_EQ(item->lockImage->activeSelf(), !open) << "level " << n;
      for (int s = 0; s < 3; ++s) {
        // The test on n comes first because the table has rows for levels 1 to 3 only; levels 4 to
        // 6 must show no earned star.
        bool earned = n <= 3 && c.stars[n - 1][s];
        // An earned star is told by its colour alone: it has the item's enableColor, and an
        // unearned one must differ from it.
        EXPECT_EQ(item->coins[s]->color() == item->enableColor, earned) << "level " << n << " star " << s;
      }
    }
    // Island 2 offers the stars of its five levels; island 3 has none and is a silhouette.
    auto counter = [&](int island) {
      return m.get<game::IslandSelectionController>("Island" + std::to_string(island))->coinsText->text();
    };
    EXPECT_EQ(counter(1), c.firstIsland);
    EXPECT_EQ(counter(2), "0 / 15");
    EXPECT_FALSE(m.get<game::IslandSelectionController>("Island2")->IsSilhouette());
    EXPECT_TRUE(m.get<game::IslandSelectionController>("Island3")->IsSilhouette());
    EXPECT_FALSE(m.object("islandCard3")->activeSelf());
  }
}

// The badge on a level's item and the reward set by tapping it must agree. start() resets the
// reward to OnlyCoin, so Gem can only come from the tap itself.
TEST(LevelList, GemBadgeChoosesTheRewardOfTheAttempt) {
  struct Case {
    const char* name;
    bool enabled;
    const char* list;
    bool badge;
    game::GameRewardType reward;
  };
  // The list's levelId 1 governs levelItem2, so the id is one below the number in the item's name.
  // An unreadable list counts as no gem and the level can still be started.
  const Case cases[] = {
      {"gem not taken", true, R"({"data":[{"levelId":1,"gemCollected":false}]})", true, game::GameRewardType::Gem},
      {"gem taken", true, R"({"data":[{"levelId":1,"gemCollected":true}]})", false, game::GameRewardType::OnlyCoin},
      {"gem levels off", false, R"({"data":[{"levelId":1,"gemCollected":false}]})", false,
       game::GameRewardType::OnlyCoin},
      {"list unreadable", true, "{not json", false, game::GameRewardType::OnlyCoin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun m;
    // With level 1 solved, level 2 is open; a locked item's button would not react to the tap
    // below.
    std::map<std::string, int> ints{{"MaxLevelSolved", 1}};
    if (c.enabled) ints["GEMS_ENABLED"] = 1;
    seedPrefs(m.sim, {{"LevelSolved", "1;"}, {"LEVELS_WITH_GEMS", c.list}, {"GEMS_TIME_KEY", kRenewalNotYetDue}}, ints);
    m.start(1);
    EXPECT_EQ(m.get<game::LevelSelectionItemController>("levelItem2")->gemImage->gameObject().activeSelf(), c.badge);
    m.click("levelItem2");
    EXPECT_EQ(GameManager::levelLoaded, 2);
    EXPECT_EQ(GameManager::gameMode, game::GameMode::Quest);
    EXPECT_EQ(GameManager::rewardType, c.reward);
  }
}

TEST(Menu, ReopensTheIslandOfTheLastPlayedLevel) {
  struct Case {
    int levelLoaded;
    int page;  // carousel page, -1: level mode stays closed
    const char* title;
    int levelsShown;
  };
  // An island holds 25 levels, so the page is (level - 1) / 25: 25 gives 0, 26 gives 1 and 51
  // gives 2. Level 51 is not among the thirty, yet its island opens, with an empty list. Level 0
  // stands for no level played.
  const Case cases[] = {{0, -1, "", 0}, {25, 0, "Island 1", 25}, {26, 1, "Island 2", 5}, {51, 2, "Island 3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelLoaded);
    MenuRun m;
    m.start(c.levelLoaded);
    // Fetched anew in each case, after start(), because every case builds its own runtime and
    // scene.
    auto* ui = game::UiManagerScript::Instance();
    ASSERT_TRUE(ui);
    if (c.page < 0) {
      EXPECT_FALSE(m.shown("levelScrollView"));
      EXPECT_EQ(ui->WindowCount(), 0);
      continue;
    }
    EXPECT_TRUE(m.shown("levelsHolder"));
    EXPECT_EQ(ui->WindowCount(), 2);  // level mode and the list over it
    EXPECT_EQ(m.get<engine::SnapCarousel>("islandSelector")->currentPage(), c.page);
    EXPECT_EQ(m.get<engine::Text>("titleCapter")->text(), c.title);
    int shown = 0;
    // Counts over 90 names, well past the thirty levels, so items left visible from another island
    // would raise the sum. Names with no object add 0.
    for (int n = 1; n <= 90; ++n) shown += m.shown("levelItem" + std::to_string(n));
    EXPECT_EQ(shown, c.levelsShown);
  }
}

TEST(Menu, IslandsOpenOnceATapAndTheSeventhHasNoList) {
  MenuRun m;
  m.start(0);
  auto* ui = game::UiManagerScript::Instance();
  // Repeated rounds catch a tap that opens more windows the second or third time: the count must
  // be 2 with the list open and 0 after both exits, in every round.
  for (int round = 0; round < 3; ++round) {
    m.click("btnLevelMode");
    m.click("islandCard1");
    EXPECT_EQ(ui->WindowCount(), 2);
    // The list lies over the level chooser, so it is closed first.
    m.click("btnExitLevelList");
    m.click("btnExitLevelChooser");
    EXPECT_EQ(ui->WindowCount(), 0);
  }
  m.click("btnLevelMode");
  // Pages count from 0, so page 6 is the seventh island.
  m.get<engine::SnapCarousel>("islandSelector")->scrollToPage(6, false);
  m.frames(2);
  EXPECT_FALSE(m.shown("selectButton")) << "no Open button where there is no list";
  // The window's own way in (the menu reopens an island through it) only names the seventh.
  m.get<game::LevelSelectionWindow>("levelScrollView")->HandleSelectButton();
  m.frames(2);
  EXPECT_EQ(m.get<engine::Text>("titleCapter")->text(), "Island 7");
  EXPECT_FALSE(m.shown("levelsHolder"));
  // Only level mode is open; a list over it would make the count 2.
  EXPECT_EQ(ui->WindowCount(), 1);
}

TEST(Menu, IslandsWithoutLevelsAreLockedAndOfferNothingToOpen) {
  struct Case {
    int island;
    bool locked;
  };
  // The fixture fills island 1 and five levels of island 2.
  const Case cases[] = {{1, false}, {2, false}, {3, true}, {7, true}};
  // One menu serves all the cases. The Open button is shared by the islands, so its state means
  // something only after the carousel has moved to the island being checked.
  MenuRun m;
  m.start(0);
  m.click("btnLevelMode");
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.island);
    SCOPED_TRACE("island " + n);
    m.get<engine::SnapCarousel>("islandSelector")->scrollToPage(c.island - 1, false);
    m.frames(2);
    EXPECT_EQ(m.shown("islandLocked" + n), c.locked) << "the lock and its words";
    EXPECT_EQ(m.shown("islandCard" + n), !c.locked) << "the card's own button";
    EXPECT_EQ(m.shown("selectButton"), !c.locked) << "the window's Open button";
    auto* card = m.get<game::IslandSelectionController>("Island" + n);
    EXPECT_EQ(card->IsSilhouette(), c.locked);
    EXPECT_EQ(card->starCounter->activeSelf(), !c.locked) << "no \"0 / 0\" on a locked island";
  }
  // A tap where the locked island lies opens nothing.
  auto centre = m.rt->ui().elementCentre("islandLocked7");
  // The last case left the carousel on island 7, which is what puts its lock on screen; reordering
  // the cases would break this.
  ASSERT_TRUE(centre);
  m.rt->input().press(*centre - engine::Vec2{0, 400});
  m.rt->input().release(*centre - engine::Vec2{0, 400});
  m.frames(2);
  EXPECT_FALSE(m.shown("levelsHolder"));
  EXPECT_EQ(game::UiManagerScript::Instance()->WindowCount(), 1);
}

// Runs as scripted input through the simulator, since the alerts and the quitting are read from
// its trace. The last input comes at 1.2 s, before the dump at 1.4 s.
TEST(Menu, BackKeyClosesTheTopPanelThenAsksToQuit) {
  struct Case {
    const char* name;
    int levelLoaded;
    std::vector<std::string> input;
    std::vector<std::string> alerts;  // titles, in order
    bool quits;
    std::vector<std::string> closed;  // panels hidden at the end
  };
  // Starting from level 1, two windows are open: the first back closes the list, the second level
  // mode, and only the third asks to quit. With the question itself open, back closes it, so three
  // presses from an empty menu ask twice.
  const Case cases[] = {
      {"nothing open", 0, {key(0.3)}, {"Quit game?"}, false, {}},
      {"yes leaves", 0, {key(0.3), answer(0.6, 0)}, {"Quit game?"}, true, {}},
      {"no stays", 0, {key(0.3), answer(0.6, 1), key(0.9)}, {"Quit game?", "Quit game?"}, false, {}},
      {"list over level mode", 1, {key(0.3), key(0.5)}, {}, false, {"levelsHolder", "levelScrollView"}},
      {"then the question", 1, {key(0.3), key(0.5), key(0.7)}, {"Quit game?"}, false, {"levelScrollView"}},
      {"settings", 0, {click(0.3, "btnSetting"), key(0.6)}, {}, false, {"settingUI"}},
      {"coming-soon notice", 0, {click(0.3, "btnStore"), key(0.6), key(0.9)}, {"Quit game?"}, false, {"storeUI"}},
      // The first tap starts the game services, the second shows their screen.
      {"leaderboard",
       0,
       {click(0.3, "btnLeaderboard"), click(0.6, "btnLeaderboard"), key(0.9)},
       {},
       false,
       {"leaderboardPanel"}},
      {"the question closes itself", 0, {key(0.3), key(0.6), key(0.9)}, {"Quit game?", "Quit game?"}, false, {}},
      {"achievements then the question",
       0,
       {click(0.3, "btnAchievement"), click(0.6, "btnAchievement"), key(0.9), key(1.2)},
       {"Quit game?"},
       false,
       {"achievementsPanel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    sim.setLevels(thirtyLevels());
    app::SimulateOptions o;
    o.scene = "FirstScene";
    o.level = c.levelLoaded;
    o.seconds = 1.5;
    o.dumpAt = {1.4};
    SimRun r = sim.run(o, c.input);
    // The whole list is compared, so a question too many fails as surely as a missing one.
    std::vector<std::string> titles;
    for (const Json& a : r.events("alert")) titles.push_back(a["title"]);
    EXPECT_EQ(titles, c.alerts);
    bool quit = false;
    // Quitting is recognised only by this exact log text, so a change of the game's wording has to
    // be made here too.
    for (const Json& l : r.events("log")) quit |= l["text"] == "leaving the game at the player's request";
    EXPECT_EQ(quit, c.quits);
    auto active = lastDump(r);
    // at() throws on an unknown name, so a misspelt panel cannot pass for a closed one.
    for (const std::string& panel : c.closed) EXPECT_FALSE(active.at(panel)) << panel;
  }
}

TEST(Menu, TheChosenLanguageIsMarkedAndKeepsItsColour) {
  MenuRun m;
  m.start(0);
  m.click("btnSetting");
  auto tint = [&](const char* button) { return m.get<engine::Button>(button)->targetGraphic()->stateTint(); };
  struct Case {
    const char* tap;  // nothing: as the settings open
    const char* chosen;
    const char* other;
  };
  // The rows run in one session and depend on their order: English is chosen at first, then
  // Spanish is tapped, then English again. The chosen language's button does not react, so tapping
  // English works only after the switch to Spanish.
  const Case cases[] = {{nullptr, "En", "Es"}, {"btnLanguageEs", "Es", "En"}, {"btnLanguageEn", "En", "Es"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    if (c.tap) m.click(c.tap);
    const std::string chosen = std::string("btnLanguage") + c.chosen, other = std::string("btnLanguage") + c.other;
    EXPECT_TRUE(m.shown(std::string("markLanguage") + c.chosen));
    EXPECT_FALSE(m.shown(std::string("markLanguage") + c.other));
    EXPECT_FALSE(m.get<engine::Button>(chosen)->interactable()) << "a tap on it changes nothing";
    EXPECT_TRUE(m.get<engine::Button>(other)->interactable());
    // The chosen button is not interactable, which would normally give it the disabled tint; equal
    // tints show that it keeps its look.
    EXPECT_EQ(tint(chosen.c_str()), tint(other.c_str())) << "not greyed";
  }
}

TEST(Menu, SettingsOutliveTheRun) {
  Simulator sim;
  sim.setLevels(thirtyLevels());
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  o.seconds = 1.5;
  // The slider's centre is half volume.
  SimRun r = sim.run(o, {click(0.3, "btnSetting"), click(0.6, "soundToggle"), click(0.8, "musicToggle"),
                         click(1.0, "mainMusicSlider"), click(1.2, "btnLanguageEs")});
  // The two flags have opposite senses: one tap turns each toggle off, which stores 1 for mute but
  // 0 for music.
  EXPECT_EQ(r.prefInt("MutePreference"), 1);
  EXPECT_EQ(r.prefInt("MusicPreference"), 0);
  EXPECT_EQ(r.prefString("LANGUAGE"), "es") << "the next start speaks Spanish unless --lang says otherwise";

  MenuRun m;
  // Hands the first run's stored preferences to the new session. It has to happen before start(),
  // which copies sim.common into the config.
  m.sim.common = sim.common;
  m.start(0);
  EXPECT_TRUE(m.shown("btnSoundOff"));
  EXPECT_FALSE(m.shown("btnSoundOn"));
  m.click("btnSetting");
  EXPECT_FALSE(m.get<engine::Toggle>("soundToggle")->isOn());
  EXPECT_FALSE(m.get<engine::Toggle>("musicToggle")->isOn());
  // The value came from a tap at a screen position, so it is only close to a half. The effects
  // slider was never touched and stays at full.
  EXPECT_NEAR(m.get<engine::Slider>("mainMusicSlider")->value(), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(m.get<engine::Slider>("sfxMusicSlider")->value(), 1.0f);
  // The menu's own switch turns sound back on, and the panel follows it.
  m.click("btnExitSettings");
  // This button shows while the sound is muted; tapping it puts btnSoundOn in its place.
  m.click("btnSoundOff");
  EXPECT_TRUE(m.shown("btnSoundOn"));
  m.click("btnSetting");
  EXPECT_TRUE(m.get<engine::Toggle>("soundToggle")->isOn());
}

TEST(Menu, ButtonsLeadIntoPlayAndBack) {
  struct Case {
    const char* name;
    int levelLoaded;
    std::vector<std::string> input;
    std::vector<std::string> scenes;  // loaded after the menu
    std::vector<std::string> levelLoads;
  };
  // With levels 1 to 3 solved, level 4 is the last one open and level 5 is locked. The round trip
  // goes back at 2.0 s, which leaves 1.4 s for the menu to load before the dump at 3.4 s.
  const Case cases[] = {
      {"playable level", 1, {click(0.3, "levelItem4")}, {"GameScene"}, {"LevelLoaded_4"}},
      {"locked level", 1, {click(0.3, "levelItem5")}, {}, {}},
      {"endless", 0, {click(0.3, "btnSurvivalMode")}, {"GameScene"}, {}},
      {"there and back",
       0,
       {click(0.3, "btnLevelMode"), click(0.5, "islandCard1"), click(0.7, "levelItem2"), click(2.0, "btnBack")},
       {"GameScene", "FirstScene"},
       {"LevelLoaded_2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    sim.setLevels(thirtyLevels());
    seedPrefs(sim, {{"LevelSolved", "1;2;3;"}}, {{"MaxLevelSolved", 3}});
    app::SimulateOptions o;
    o.scene = "FirstScene";
    o.level = c.levelLoaded;
    o.seconds = 3.5;
    o.dumpAt = {3.4};
    SimRun r = sim.run(o, c.input);
    std::vector<std::string> scenes = r.scenes();
    // Stops an empty list before front() and begin() + 1 are used on it.
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "FirstScene");
    EXPECT_EQ(std::vector<std::string>(scenes.begin() + 1, scenes.end()), c.scenes);
    std::vector<std::string> loads;
    // rfind() with position 0 can match only at the start, so this keeps the events whose name
    // begins with LevelLoaded_. Endless play must report none.
    for (const Json& a : r.events("analytics"))
      if (a["name"].get<std::string>().rfind("LevelLoaded_", 0) == 0) loads.push_back(a["name"]);
    EXPECT_EQ(loads, c.levelLoads);
    if (!c.scenes.empty() && c.scenes.back() == "FirstScene") {
      // Back on the menu with the list of the level's island open.
      auto active = lastDump(r);
      EXPECT_TRUE(active["levelsHolder"]);
      EXPECT_TRUE(active["levelItem2"]);
    }
  }
}

TEST(Menu, TheSplashLeadsToTheMenu) {
  MenuRun m;
  // start() is not used here because it would load the menu directly, so the static is reset by
  // hand. A level left over from an earlier test would reopen its island and fail the last check.
  GameManager::levelLoaded = 0;
  app::RuntimeConfig config;
  config.common = m.sim.common;
  m.rt = std::make_unique<app::GameRuntime>(config);
  ASSERT_TRUE(m.rt->loadScene("SplashScene"));
  m.frames(90);  // 1.5 s: the logo's 1.2 s and the load
  ASSERT_TRUE(m.rt->scenes().activeScene());
  EXPECT_EQ(m.rt->scenes().activeScene()->name(), "FirstScene");
  EXPECT_FALSE(m.shown("levelScrollView"));
}

TEST(Menu, RowsCentreWhatTheyShowAndEveryDialogPutsNoOnTheLeft) {
  MenuSession m;
  m.start();
  auto centreX = [&](const std::string& name) {
    engine::GameObject* go = m.object(name);
    // The lambda returns a value, so ASSERT_TRUE cannot be used in it; a missing object is
    // reported and 0 returned to avoid a null dereference.
    EXPECT_TRUE(go) << name;
    if (!go) return 0.0f;
    engine::RectF r = go->getComponent<engine::RectTransform>()->canvasRect();
    return r.x + r.w / 2;
  };
  // Brings the rectangles up to date before canvasRect() reads them.
  m.rt->ui().layout();
  // The free-gem offer hides itself on a fresh profile: the two left are centred.
  ASSERT_FALSE(m.shown("btnFreeGems"));
  EXPECT_FLOAT_EQ((centreX("btnLeaderboard") + centreX("btnAchievement")) / 2, 540);
  // Four on the top row, centred too.
  EXPECT_FLOAT_EQ((centreX("btnSetting") + centreX("btnStore")) / 2, 540);

  // "Quit game?" asks yes / no: no on the left, as cancel is in the confirm dialogs.
  m.rt->keys().release("back");
  m.frames(2);
  ASSERT_TRUE(m.shown("btnAlert1"));
  // The alert has only just appeared, so its buttons need a layout pass of their own.
  m.rt->ui().layout();
  EXPECT_GT(centreX("btnAlert0"), centreX("btnAlert1")) << "yes on the right";
  // Nothing opens these two dialogs first: object() finds them while they are hidden, and only the
  // order of their buttons is compared.
  for (auto [yes, no] :
       {std::pair{"acceptButton", "cancelButton"}, std::pair{"btnFreeGemsAccept", "btnFreeGemsCancel"}})
    EXPECT_GT(centreX(yes), centreX(no)) << yes;
}
