// The end of an attempt as the player sees it: which buttons the end panel offers, which
// score stars it shows and which of them are stored, for each kind of outcome; and what
// the end buttons lead to.

#include <gtest/gtest.h>

#include <vector>

#include "HudTestSupport.h"
#include "PlaySession.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Barrels/CurvedAnimation.h"
#include "game/Barrels/ParticleController.h"
#include "game/Screens/GameplayUI.h"

using namespace vx::testing;

namespace {

// The order is shared with EndCase::shown: entry i there is the expected state of the name at i
// here. Adding, removing or moving a name means changing the list in each case, and a list that is
// too short would be read past its end.
constexpr const char* kButtons[] = {"btnNext", "btnRetry",    "btnRetryForStar", "btnRetryLastShoot", "btnRetriTop",
                                    "btnBack", "finishPanel", "gemsHolder",      "statusImage"};

// Shooter at the bottom aiming up at a clock; a pick-up of `pickupType` on the way, or
// off to the side.
std::vector<Obj> shotThrough(int pickupType, bool onPath) {
  // The pick-up sits at y = 0, halfway between shooter and target: x = 0 puts it in the bullet's
  // path, x = 2 out of reach. A negative type means no pick-up; the test is >= 0 because 0 is
  // itself a valid type.
  std::vector<Obj> objs{{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}};
  if (pickupType >= 0) objs.push_back({.type = pickupType, .pos = {onPath ? 0.0f : 2.0f, 0}});
  return objs;
}

// The cases fill this by position and leave out the tail, so the failures end after `shown` and
// get no stars and no gems from the defaults. A new field belongs at the end; one put in the
// middle would shift the values of each case.
struct EndCase {
  const char* name;
  std::vector<Obj> objects;
  float starTime = 30;
  int bulletTimeShoots = 6;
  double tapAt = 0.5;
  bool gemLevel = false;  // gem levels on, level 1 carries an untaken gem, rewardType Gem
  // Expected, in the order of kButtons.
  std::vector<bool> shown;
  bool timeStar = false, bulletTimeStar = false, scenarioStar = false;
  int gems = 0;
};

}  // namespace

// Each case is one level, one shot and one dump late in the run. The same outcome is then read in
// three places that must agree: the objects on screen, the stored records and the summary.
TEST(EndPanel, ButtonsAndStarsForEachOutcome) {
  // A win missing any star offers btnRetryForStar in place of btnRetry. On gem levels btnNext and
  // both of those are hidden, and a failure offers btnRetryLastShoot instead.
  const EndCase cases[] = {
      {"win with all three stars",
       shotThrough(8, true),
       30,
       6,
       0.5,
       false,
       {true, true, false, false, true, true, true, false, true},
       true,
       true,
       true},
      {"win without the scenario star",
       shotThrough(8, false),
       30,
       6,
       0.5,
       false,
       {true, false, true, false, true, true, true, false, true},
       true,
       true,
       false},
      {"win after the gauge emptied",
       shotThrough(-1, false),
       0.5f,
       6,
       1.2,
       false,
       {true, false, true, false, true, true, true, false, true},
       false,
       true,
       false},
      {"win with no bullet-time tries",
       shotThrough(-1, false),
       30,
       0,
       0.5,
       false,
       {true, false, true, false, true, true, true, false, true},
       true,
       false,
       false},
      {"failure",
       {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {2, 2}}},
       30,
       6,
       0.5,
       false,
       {false, true, false, false, true, true, true, false, true}},
      {"gem level won with its gem",
       shotThrough(17, true),
       30,
       6,
       0.5,
       true,
       {false, false, false, false, false, true, true, true, true},
       true,
       true,
       false,
       1},
      {"gem level won without its gem",
       shotThrough(17, false),
       30,
       6,
       0.5,
       true,
       {false, false, false, false, false, true, true, false, true},
       true,
       true,
       false,
       0},
      {"gem level failed",
       {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {2, 2}}},
       30,
       6,
       0.5,
       true,
       {false, false, false, true, false, true, true, false, true}},
  };
  for (const EndCase& c : cases) {
    Simulator sim;
    // The second level gives btnNext somewhere to go. The first takes its star time and its number
    // of bullet-time tries from the case, which is how a star is made unreachable: 0 tries, or 0.5
    // s with the tap at 1.2 s.
    sim.setLevels({levelRecord(1, c.objects, c.starTime, c.bulletTimeShoots), levelRecord(2, shotThrough(-1, false))});
    // The stored gem data has to be in place before the run starts. The reward option is chosen by
    // the same flag, so a gem level has both.
    if (c.gemLevel)
      seedPrefs(sim, {{"LEVELS_WITH_GEMS", kGemOfLevelOne}, {"GEMS_TIME_KEY", kRenewalNotYetDue}},
                {{"GEMS_ENABLED", 1}});
    app::SimulateOptions o;
    // The run has a fixed length instead of stopping with the attempt, because the panel and its
    // stars appear only after the end.
    o.seconds = 3;
    o.dumpAt = {2.9};
    o.reward = c.gemLevel ? "gem" : "coin";
    SimRun r = sim.run(o, {tap(c.tapAt, {1.5f, -3})});

    auto active = lastDump(r);
    for (size_t i = 0; i < std::size(kButtons); ++i)
      EXPECT_EQ(active[kButtons[i]], c.shown[i]) << c.name << ": " << kButtons[i];
    bool won = r.summary()["state"] == "LevelCompleted";
    // The expected result is read from the case's name: one that contains "fail" must be lost and
    // any other must be won. A new case has to be named accordingly.
    EXPECT_EQ(won, std::string(c.name).find("fail") == std::string::npos) << c.name;
    // The number in a star's name does not follow the order of the fields: 1 is the time star, 0
    // the bullet-time star and 2 the scenario star. A star expected by the case still counts only
    // if the level was won.
    EXPECT_EQ(active["scoreStar1"], won && c.timeStar) << c.name;
    EXPECT_EQ(active["scoreStar0"], won && c.bulletTimeStar) << c.name;
    EXPECT_EQ(active["scoreStar2"], won && c.scenarioStar) << c.name;
    EXPECT_EQ(r.prefString("StarByBulletTime"), won && c.bulletTimeStar ? "1;" : "<absent>") << c.name;
    EXPECT_EQ(r.prefString("LevelStarCollected"), won && c.scenarioStar ? "1;" : "<absent>") << c.name;
    EXPECT_EQ(r.summary()["gems"], c.gems) << c.name;
    // Level 1 appears as levelId 0 here, so this data counts levels from zero while the solved
    // records above count from one. Taking the gem sets gemCollected and keeps the entry in the
    // list.
    if (c.gems > 0) {
      EXPECT_EQ(r.prefString("LEVELS_WITH_GEMS"), R"({"data":[{"levelId":0,"gemCollected":true}]})") << c.name;
    }
  }
}

// Watches the reveal through a dump per frame and notes when each star is first seen active. The
// gaps between stars are what is measured.
TEST(EndPanel, ScoreStarsFollowOneAnotherAfterTheEnd) {
  // The time star 0.5 s after the end, then the bullet-time star 0.1 s later; with the
  // bullet-time star missing the scenario star takes its place in the sequence.
  struct Case {
    int tries;
    std::vector<std::string> order;
  };
  for (const Case& c : {Case{6, {"scoreStar1", "scoreStar0", "scoreStar2"}}, Case{0, {"scoreStar1", "scoreStar2"}}}) {
    Simulator sim;
    sim.setLevels({levelRecord(1, shotThrough(8, true), 30, c.tries)});
    app::SimulateOptions o;
    o.seconds = 2.5;
    // Ninety dumps, one each sixtieth of a second, from 0.6 s to about 2.08 s. That spans the
    // flight, the end and the whole sequence.
    for (int i = 0; i < 90; ++i) o.dumpAt.push_back(0.6 + i / 60.0);
    SimRun r = sim.run(o, {tap(0.5, {1.5f, -3})});
    std::vector<std::string> order;
    std::vector<double> at;
    for (const Json& d : r.events("dump"))
      for (const Json& obj : d["objects"]) {
        std::string n = obj["name"];
        // rfind with position 0 tests for a prefix. Later sightings of a star already in `order`
        // are skipped, so `at` holds the first moment of each star, at the same index.
        if (n.rfind("scoreStar", 0) == 0 && obj["active"] && std::find(order.begin(), order.end(), n) == order.end()) {
          order.push_back(n);
          at.push_back(d["t"].get<double>());
        }
      }
    EXPECT_EQ(order, c.order) << c.tries;
    // Keeps the gap check meaningful: with no or too few stars the loop below would run short and
    // pass without having compared anything.
    ASSERT_EQ(at.size(), c.order.size());
    // The tolerance of 0.02 s is a little more than one frame at 60 a second (about 0.017 s),
    // since a star can be seen only on a dumped frame.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.1, 0.02) << c.tries;
  }
}

// Two traces tell where a button led: the LevelLoaded_ events say which level was opened, and the
// scene loads say whether play started again or the menu came up. Leaving for the menu adds a
// scene but no level event.
TEST(EndPanel, EndButtonsLeadWhereTheySay) {
  struct Case {
    const char* name;
    std::vector<std::string> input;
    // With 1, level 1 is also the last level, so the same btnNext that otherwise opens level 2
    // leads to the menu.
    int levels;
    std::vector<std::string> analytics;  // LevelLoaded_ events in order
    std::vector<std::string> scenes;     // scene loads in order, the first one included
  };
  const std::vector<std::string> replayed{"GameScene", "GameScene"}, toMenu{"GameScene", "FirstScene"};
  const Case cases[] = {
      {"next goes on to level 2",
       {tap(0.5, {1.5f, -3}), click(2, "btnNext")},
       2,
       {"LevelLoaded_1", "LevelLoaded_2"},
       replayed},
      {"retry plays level 1 again",
       {tap(0.5, {1.5f, -3}), click(2, "btnRetryForStar")},
       2,
       {"LevelLoaded_1", "LevelLoaded_1"},
       replayed},
      {"retry at the top during play", {click(0.4, "btnRetriTop")}, 2, {"LevelLoaded_1", "LevelLoaded_1"}, replayed},
      // Back and next after the last level leave for the menu: no level is loaded again.
      {"back", {tap(0.5, {1.5f, -3}), click(2, "btnBack")}, 2, {"LevelLoaded_1"}, toMenu},
      {"next on the last level", {tap(0.5, {1.5f, -3}), click(2, "btnNext")}, 1, {"LevelLoaded_1"}, toMenu},
  };
  for (const Case& c : cases) {
    Simulator sim;
    std::vector<std::string> levels{levelRecord(1, shotThrough(-1, false))};
    if (c.levels > 1) levels.push_back(levelRecord(2, shotThrough(-1, false)));
    sim.setLevels(levels);
    app::SimulateOptions o;
    // The end buttons are clicked at 2 s, which leaves a second and a half for the scene change to
    // finish and be recorded.
    o.seconds = 3.5;
    SimRun r = sim.run(o, c.input);
    std::vector<std::string> loaded;
    // The completion events are analytics too and would otherwise mix into the list, so only names
    // that begin with LevelLoaded_ are kept.
    for (const Json& a : r.events("analytics"))
      if (a["name"].get<std::string>().rfind("LevelLoaded_", 0) == 0) loaded.push_back(a["name"]);
    EXPECT_EQ(loaded, c.analytics) << c.name;
    EXPECT_EQ(r.scenes(), c.scenes) << c.name;
  }
}

// The level is won but the gem, at x = 2, was not picked up, so btnBack opens a question first.
// Accepting leaves for the menu and marks the gem as taken; cancelling changes neither the scene
// nor the stored data.
TEST(EndPanel, BackOnAGemLevelWithoutItsGemAsksFirst) {
  for (bool accept : {false, true}) {
    Simulator sim;
    sim.setLevels({levelRecord(1, shotThrough(17, false))});
    seedPrefs(sim, {{"LEVELS_WITH_GEMS", kGemOfLevelOne}, {"GEMS_TIME_KEY", kRenewalNotYetDue}}, {{"GEMS_ENABLED", 1}});
    app::SimulateOptions o;
    o.seconds = 3.5;
    o.reward = "gem";
    // The first dump falls between the back click at 2 s and the answer at 2.5 s, the only stretch
    // in which the question is open.
    o.dumpAt = {2.4, 3.4};
    SimRun r =
        sim.run(o, {tap(0.5, {1.5f, -3}), click(2, "btnBack"), click(2.5, accept ? "acceptButton" : "cancelButton")});
    auto dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 2u);
    bool warningOpen = false;
    // Any active GemWarning is enough, hence the |=, which keeps an earlier hit when later objects
    // do not match.
    for (const Json& obj : dumps[0]["objects"]) warningOpen |= obj["name"] == "GemWarning" && obj["active"];
    EXPECT_TRUE(warningOpen) << accept;
    EXPECT_TRUE(r.hasSound("alertOpenSound"));
    // Accepting plays no button sound of its own, so that run has one from btnBack; cancelling
    // adds a second.
    EXPECT_EQ(r.soundCount("button"), accept ? 1 : 2) << "the back button, then only cancel";
    const std::vector<std::string> stayed{"GameScene"}, left{"GameScene", "FirstScene"};
    EXPECT_EQ(r.scenes(), accept ? left : stayed) << accept;
    EXPECT_EQ(r.prefString("LEVELS_WITH_GEMS"),
              accept ? R"({"data":[{"levelId":0,"gemCollected":true}]})" : kGemOfLevelOne)
        << "leaving gives the gem up";
  }
}

// Uses a live session instead of a finished run's output, because the gem has to be caught in
// flight and its objects read at that moment.
TEST(EndPanel, TheGemOfASolvedGemLevelFliesToTheCounter) {
  PlaySession s({levelRecord(1, shotThrough(17, true))});
  s.runtime().prefs().setString("LEVELS_WITH_GEMS", kGemOfLevelOne);
  s.runtime().prefs().setString("GEMS_TIME_KEY", kRenewalNotYetDue);
  s.runtime().prefs().setInt("GEMS_ENABLED", 1);
  // Like the stored values above, the reward type must be set before load(), so that the scene
  // starts as a gem level. It is a static, so it is set on the class and not on the session.
  game::GameManager::rewardType = game::GameRewardType::Gem;
  s.load();
  s.runFor(0.5);
  s.tap({1.5f, -3});
  game::GameplayUI* ui = game::GameplayUI::instance();
  // These pointers are used directly below, so a scene without them must stop the test here
  // instead of crashing it.
  ASSERT_TRUE(ui && ui->gemParticles && ui->gemsText);
  game::ParticleController& particles = *ui->gemParticles;
  while (particles.InFlightCount() == 0 && s.time < 4) s.frame();
  // The wait above also ends at 4 s without a gem, so this tells a launch from a timeout.
  ASSERT_EQ(particles.InFlightCount(), 1) << "one gem flies at the end";
  // The balance is stored before the animation ends: in flight the store already says 1 while the
  // label still says 0. The label is therefore not a source for the real number of gems.
  EXPECT_EQ(s.runtime().prefs().getInt("GEMS", 0), 1) << "credited with the success";
  EXPECT_EQ(ui->gemsText->text(), "0") << "the counter takes it on arrival";
  // It leaves from where the gem was picked up: the middle of the view.
  std::vector<game::CurvedAnimation*> flying;
  // The position is read right after the launch is seen, before any further frame is run; later
  // the gem would be on its way to the counter.
  particles.CanvasRect->gameObject().getComponentsInChildren(flying);
  ASSERT_EQ(flying.size(), 1u);
  engine::Vec3 from = flying[0]->transform().position();
  EXPECT_NEAR(from.x, 540, 60);
  EXPECT_NEAR(from.y, 960, 60);
  // A second is enough for the gem to land; only then does the label catch up with the stored
  // balance.
  s.runFor(1);
  EXPECT_EQ(particles.InFlightCount(), 0);
  EXPECT_EQ(ui->gemsText->text(), "1");
}

// The second tap is the measure: one that comes before the rebuilt level accepts input does not
// fire, so a slower restart shows up as no shot at all.
TEST(EndPanel, ARetryIsPlayableWithinSixTenthsOfASecond) {
  // From the retry tap (the end panel's or the top one's), the curtain covers, the level is
  // rebuilt and uncovered at the quick pace, so a tap 0.6 s later fires the bullet.
  struct Case {
    const char* name;
    std::vector<std::string> first;
    double retryAt;
    const char* button;
  };
  const Case cases[] = {
      {"top restart during play", {}, 0.6, "btnRetriTop"},
      {"retry on the end panel", {tap(0.5, {1.5f, -3})}, 2.2, "btnRetryForStar"},
  };
  for (const Case& c : cases) {
    Simulator sim;
    sim.setLevels({levelRecord(1, shotThrough(-1, false))});
    app::SimulateOptions o;
    // The run goes on 0.4 s past the tap. For the end panel that is a retry at 2.2 s, a tap at 2.8
    // s and the end at 3.2 s.
    o.seconds = c.retryAt + 1.0;
    std::vector<std::string> input = c.first;
    input.push_back(click(c.retryAt, c.button));
    input.push_back(tap(c.retryAt + 0.6, {1.5f, -3}));
    SimRun r = sim.run(o, input);
    ASSERT_EQ(r.scenes(), (std::vector<std::string>{"GameScene", "GameScene"})) << c.name;
    // Shots before the retry are left out, because the end panel case has already fired once at
    // 0.5 s to win the level.
    int shotsAfter = 0;
    for (const Json& s : r.events("sound"))
      if (s["cue"] == "cannonShot" && s["t"].get<double>() > c.retryAt) ++shotsAfter;
    EXPECT_EQ(shotsAfter, 1) << c.name;
  }
}

// Checks where the end buttons stand, not only which are shown. The pair at 325 and 755 lies 215
// to either side of 540, which is where a single button goes.
TEST(EndPanel, OneButtonSitsInTheMiddleTwoShareThePanel) {
  struct Case {
    const char* name;
    std::vector<Obj> level;  // empty: Endless
    std::vector<std::string> input;
    std::vector<std::pair<std::string, float>> buttonsAtX;  // active end buttons, canvas x
    bool levelStars;
  };
  const Case cases[] = {
      {"a win offers retry and next",
       shotThrough(-1, false),
       {tap(0.5, {1.5f, -3})},
       {{"btnRetryForStar", 325}, {"btnNext", 755}},
       true},
      // Missing the clock at the top: the bullet flies off and the attempt fails.
      {"a failure offers retry alone",
       {{.type = 0, .pos = {0, -2}, .shooting = true, .dir = 0}},
       {tap(0.5, {1.5f, -3})},
       {{"btnRetry", 540}},
       true},
      // Three shots up the first clocks, then three at the wrong moment: over at about 4.6 s.
      {"endless has its score, no level stars",
       {},
       {tap(0.6, {2.5f, -4.3f}), tap(1.6, {2.5f, -4.3f}), tap(2.6, {2.5f, -4.3f}), tap(3.6, {0, 0}), tap(4.2, {0, 0}),
        tap(4.8, {0, 0})},
       {{"btnRetry", 540}},
       false},
  };
  for (const Case& c : cases) {
    Simulator sim;
    app::SimulateOptions o;
    // An empty level list selects endless mode, and then no level file is set at all.
    if (c.level.empty()) {
      o.mode = "endless";
    } else {
      sim.setLevels({levelRecord(1, c.level)});
    }
    // Long enough for the endless case, which is over only at about 4.6 s; the dump at 6.9 s finds
    // the panel settled in all three.
    o.seconds = 7;
    o.dumpAt = {6.9};
    SimRun r = sim.run(o, c.input);
    const std::vector<Json> dumps = r.events("dump");
    ASSERT_EQ(dumps.size(), 1u) << c.name;
    std::vector<std::pair<std::string, float>> buttons;
    bool stars = false;
    for (const Json& obj : dumps[0]["objects"]) {
      const std::string n = obj["name"];
      // Dumps also list inactive objects, so the hidden buttons and star slots have to be skipped.
      if (!obj["active"]) continue;
      // Full names are compared, since btnRetry is also the beginning of two of the others.
      // btnRetryLastShoot is expected in none of the cases but is collected so that its appearance
      // would fail them.
      if (n == "btnRetry" || n == "btnRetryForStar" || n == "btnNext" || n == "btnRetryLastShoot")
        buttons.emplace_back(n, obj["position"][0].get<float>());
      stars |= n.rfind("StarSlot", 0) == 0;
    }
    // Names, positions and order must all match, so an extra button fails this as well as a
    // shifted one. The order is that of the objects in the dump.
    EXPECT_EQ(buttons, c.buttonsAtX) << c.name;
    EXPECT_EQ(stars, c.levelStars) << c.name;
  }
}
