// The game's achievements and leaderboard: each unlocked at the moment its progress is
// stored, what an older profile had already earned unlocked at the game services'
// initialization, and the menu's two screens (nothing before initialization, then the
// screen, closed by the back key or its button).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "PlaySession.h"
#include "engine/clock/LocalClock.h"
#include "engine/clock/LocalDate.h"
#include "engine/core/Services.h"
#include "engine/input/DeviceKeys.h"
#include "engine/ui/Image.h"
#include "game/Screens/UiManagerScript.h"

using namespace vx::testing;

namespace {

using Ids = std::vector<std::string>;

Ids unlocked(const SimRun& r) {
  Ids ids;
  for (const Json& e : r.events("achievement")) ids.push_back(e["id"]);
  return ids;
}

Ids unlocked(const PlaySession& s) {
  Ids ids;
  for (const Json& e : s.events)
    if (e["event"] == "achievement") ids.push_back(e["id"]);
  return ids;
}

// "1;2;...;n;" for the levels from `first` to `last`.
std::string levelList(int first, int last) {
  std::string s;
  for (int n = first; n <= last; ++n) s += std::to_string(n) + ";";
  return s;
}

// A level solved by one tap at 0.5 s, touching the star pick-up on the way, well inside
// the countdown and with every bullet-time try left: all three stars.
std::string threeStarLevel(int number) {
  return levelRecord(
      number,
      {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 8, .pos = {0, 0}}, {.type = 0, .pos = {0, 2.5f}}});
}

SimRun solve(Simulator& sim, int level) {
  std::vector<std::string> levels;
  for (int n = 1; n <= level; ++n) levels.push_back(threeStarLevel(n));
  sim.setLevels(levels);
  seedPrefs(sim, {}, {{"TUTORIAL2.1", 1}, {"TUTORIAL_GEMS", 1}});  // tutorials seen: the tap fires
  app::SimulateOptions o;
  o.level = level;
  o.seconds = 3;
  return sim.run(o, {tap(0.5, {1.5f, -3})});
}

}  // namespace

TEST(Achievements, SolvedLevelsUnlockTheLevelAndIslandAchievements) {
  const std::string allThree = levelList(1, 24);
  struct Case {
    const char* name;
    std::map<std::string, std::string> stored;
    int level;
    Ids unlocks;
    int stars;  // the stars board afterwards
  };
  const Case cases[] = {
      {"first level", {}, 1, {"first_level"}, 3},
      {"another level first", {}, 2, {}, 3},
      {"the last level of island 1", {{"LevelSolved", allThree}}, 25, {"first_level", "first_island"}, 3},
      {"every star of island 1",
       {{"LevelSolved", allThree},
        {"LevelHasStar", allThree},
        {"StarByBulletTime", allThree},
        {"LevelStarCollected", allThree}},
       25,
       {"first_level", "first_island", "island_three_stars"},
       75},
      {"one star of the island missing",
       {{"LevelSolved", allThree},
        {"LevelHasStar", allThree},
        {"StarByBulletTime", levelList(2, 24)},
        {"LevelStarCollected", allThree}},
       25,
       {"first_level", "first_island"},
       74},
      {"every star of island 2, not island 1",
       {{"LevelSolved", levelList(26, 49)},
        {"LevelHasStar", levelList(26, 49)},
        {"StarByBulletTime", levelList(26, 49)},
        {"LevelStarCollected", levelList(26, 49)}},
       50,
       {"island_three_stars"},
       75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, c.stored);
    SimRun r = solve(sim, c.level);
    EXPECT_EQ(r.summary()["state"], "LevelCompleted");
    Ids want = c.unlocks, got = unlocked(r);
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.prefInt("LEADERBOARD_total_stars"), c.stars);
    // Each as its record is stored: the island's stars with the last star of the attempt.
    if (std::find(got.begin(), got.end(), "island_three_stars") != got.end()) {
      size_t lastStar = 0, unlock = 0;
      for (size_t i = 0; i < r.lines.size(); ++i) {
        if (r.lines[i].value("key", "") == "LevelStarCollected") lastStar = i;
        if (r.lines[i].value("id", "") == "island_three_stars") unlock = i;
      }
      EXPECT_GT(unlock, lastStar);
    }
  }
}

TEST(Achievements, EndlessClocksInOneRunAndTheBestRunOnTheBoard) {
  struct Run {
    int clocks;
    Ids unlocksSoFar;
    int best;
    int bestOfRun;  // the run whose end dates the best
  };
  const Run runs[] = {
      {9, {}, 9, 0},
      {12, {"endless_10"}, 12, 1},
      {7, {"endless_10"}, 12, 1},
      {25, {"endless_10", "endless_25"}, 25, 3},
  };
  PlaySession s({});
  std::vector<std::string> endedAt;  // the local time at the end of each run
  for (size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(i);
    s.load();
    s.runFor(1.5);  // runs end seconds apart, so their dates differ
    game::ClockController* other = nullptr;
    for (game::ClockController* c : s.clocks())
      if (!c->isShootingClock) other = c;
    ASSERT_NE(other, nullptr);
    for (int n = 0; n < runs[i].clocks; ++n) s.gm().EndlessClockReached(*other);
    EXPECT_EQ(unlocked(s), runs[i].unlocksSoFar) << "unlocked during the run, once each";
    s.gm().FailAttempt();
    s.frame();
    endedAt.push_back(engine::formatLocalDate(s.runtime().services().clock->now()));
    engine::PreferenceStore& prefs = s.runtime().prefs();
    EXPECT_EQ(prefs.getInt("LEADERBOARD_best_endless"), runs[i].best);
    EXPECT_EQ(prefs.getString("LEADERBOARD_best_endless_DATE"), endedAt[runs[i].bestOfRun]);
  }
  EXPECT_NE(endedAt[1], endedAt[2]);
}

TEST(Achievements, SevenDailyClaimsUnlockTheirAchievement) {
  struct Case {
    const char* name;
    std::map<std::string, int> stored;
    bool unlocks;
    int counted;  // claims counted after this one
  };
  const Case cases[] = {
      {"the first claim", {}, false, 1},
      {"the sixth", {{"DAILY_REWARDS_CLAIMED", 5}, {"enable_reward", 1}, {"num_day", 5}}, false, 6},
      {"the seventh", {{"DAILY_REWARDS_CLAIMED", 6}, {"enable_reward", 1}, {"num_day", 6}}, true, 7},
      // Claimed before the count was kept: the calendar shows a week gone by.
      {"an older profile", {{"enable_reward", 1}, {"num_week", 1}, {"num_day", 2}}, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    std::map<std::string, int> ints = c.stored;
    ints["MaxLevelSolved"] = 9;
    // Open now: the stored opening time has passed.
    seedPrefs(sim,
              c.stored.empty() ? std::map<std::string, std::string>{}
                               : std::map<std::string, std::string>{{"next_reward_time", "2026-01-01 09:00:00"}},
              ints);
    app::SimulateOptions o;
    o.scene = "FirstScene";
    o.level = 0;
    o.seconds = 1.2;
    SimRun r = sim.run(o, {click(0.3, "btnDaily"), click(0.6, "btnClaim")});
    EXPECT_EQ(r.prefInt("DAILY_REWARDS_CLAIMED"), c.counted);
    EXPECT_EQ(unlocked(r), c.unlocks ? Ids{"daily_week"} : Ids{});
  }
}

TEST(Achievements, AnOlderProfileGetsWhatItEarnedWhenTheGameServicesStart) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;
    Ids unlocks;
    int bestEndless;  // on the board; 0: none
  };
  const Case cases[] = {
      {"fresh", {}, {}, {}, 0},
      {"a long way in",
       {{"LevelSolved", levelList(1, 30)}, {"LevelHasStar", "1;2;"}},
       {{"BEST_ENDLESS_SCORE", 31}, {"Trail_2", 1}, {"enable_reward", 1}, {"num_week", 1}, {"num_day", 0}},
       {"first_level", "first_island", "endless_10", "endless_25", "first_purchase", "daily_week"},
       31},
      // A character may come from the daily rewards: it proves no purchase.
      {"a character only", {}, {{"Char_3", 1}, {"BEST_ENDLESS_SCORE", 10}}, {"endless_10"}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    seedPrefs(sim, c.texts, c.ints);
    app::SimulateOptions o;
    o.scene = "FirstScene";
    o.level = 0;
    o.seconds = 1;
    SimRun first = sim.run(o, {click(0.3, "btnAchievement")});
    EXPECT_EQ(unlocked(first), c.unlocks);
    EXPECT_EQ(first.prefInt("LEADERBOARD_best_endless", 0), c.bestEndless);
    // Once each: the next start unlocks nothing again.
    SimRun next = sim.run(o, {click(0.3, "btnAchievement")});
    EXPECT_EQ(unlocked(next), Ids{});
  }
}

TEST(Achievements, TheMenuScreensOpenOnceInitializedAndCloseWithTheBackKeyOrTheirButton) {
  for (const char* kind : {"leaderboard", "achievements"}) {
    SCOPED_TRACE(kind);
    const bool board = std::string(kind) == "leaderboard";
    const std::string button = board ? "btnLeaderboard" : "btnAchievement";
    const std::string panel = board ? "leaderboardPanel" : "achievementsPanel";
    MenuSession m;
    seedPrefs(m.sim, {{"LevelSolved", "1;"}}, {{"MaxLevelSolved", 1}, {"BEST_ENDLESS_SCORE", 4}});
    m.start(0);
    auto* ui = game::UiManagerScript::Instance();
    m.click(button);
    EXPECT_FALSE(m.shown(panel)) << "the first tap only starts the game services";
    EXPECT_EQ(ui->WindowCount(), 0);
    m.click(button);
    ASSERT_TRUE(m.shown(panel));
    EXPECT_EQ(ui->WindowCount(), 1);
    if (board) {
      EXPECT_EQ(m.text("leaderboardValue_best_endless"), "4");
      EXPECT_EQ(m.text("leaderboardDate_best_endless"), "Reached 2026-01-01 12:00");
      EXPECT_EQ(m.text("leaderboardValue_total_stars"), "-");
      EXPECT_EQ(m.text("leaderboardDate_total_stars"), "No score yet");
    } else {
      EXPECT_EQ(m.text("achievementsProgress"), "1 / 7 unlocked");
      EXPECT_EQ(m.text("achievementDate_first_level"), "Unlocked 2026-01-01 12:00");
      EXPECT_FALSE(m.shown("achievementLock_first_level"));
      EXPECT_EQ(m.text("achievementDate_first_island"), "Locked");
      EXPECT_TRUE(m.shown("achievementLock_first_island"));
    }
    m.rt->keys().release("back");
    m.frames(2);
    EXPECT_FALSE(m.shown(panel));
    EXPECT_EQ(ui->WindowCount(), 0);
    m.click(button);
    ASSERT_TRUE(m.shown(panel)) << "initialized now: one tap shows it";
    m.click(panel + "Close");
    EXPECT_FALSE(m.shown(panel));
    EXPECT_EQ(ui->WindowCount(), 0);
  }
}
