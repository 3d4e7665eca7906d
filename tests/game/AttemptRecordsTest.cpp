// An attempt's outcome and records: the result taken once from the reports, and the
// progress records of a solved attempt written by the attempt, not by its view (the same
// records at the same moments, in the same order, whether the HUD is in the scene or not).

#include <gtest/gtest.h>

#include <set>

#include "PlaySession.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Gameplay/Attempt.h"

using namespace vx::testing;

namespace {

struct Written {
  std::string key;
  double afterEnd;  // seconds of real frame time after the frame that took the result
};

}  // namespace

TEST(AttemptRecords, WrittenAtTheirMomentsWithOrWithoutTheHud) {
  const std::set<std::string> progress = {"LevelSolved", "MaxLevelSolved", "LevelHasStar", "StarByBulletTime",
                                          "LevelStarCollected"};
  for (bool hud : {true, false}) {
    // The scenario star on the way, six bullet-time tries, a countdown that is still running.
    PlaySession s({levelRecord(
        1,
        {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 8, .pos = {0, 0}}, {.type = 0, .pos = {0, 2.5f}}})});
    s.load();
    if (!hud) {
      engine::GameObject* view = s.scene().find("GameplayUI", true);
      ASSERT_NE(view, nullptr);
      s.scene().destroyImmediate(*view);
    }
    s.runFor(0.5);
    s.tap({1.5f, -3});
    for (int i = 0; i < 600 && !s.gm().stopCheck; ++i) s.frame();
    ASSERT_EQ(s.gm().getGameState(), game::GameState::LevelCompleted) << hud;
    const double end = s.time;
    s.runFor(1.5);

    std::vector<Written> written;
    for (const Json& e : s.events)
      if (e["event"] == "pref" && progress.contains(e["key"].get<std::string>()))
        written.push_back({e["key"], e["t"].get<double>() - end});
    ASSERT_EQ(written.size(), 5u) << hud;
    const Written expected[] = {
        // At the last clock, in a physics step of the frame that takes the result.
        {"LevelSolved", 0},
        {"MaxLevelSolved", 0},
        {"LevelHasStar", 0},
        // Revealed after the end: the time star at 0.5 s, then one star each 0.1 s.
        {"StarByBulletTime", 0.6},
        {"LevelStarCollected", 0.7},
    };
    // 60 frames a second: each moment falls on a frame, so within half a frame of it.
    for (size_t i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i].key, expected[i].key) << hud << " #" << i;
      EXPECT_NEAR(written[i].afterEnd, expected[i].afterEnd, 0.5 / 60) << hud << " " << expected[i].key;
    }
    engine::PreferenceStore& prefs = s.runtime().prefs();
    for (const char* key : {"LevelSolved", "LevelHasStar", "StarByBulletTime", "LevelStarCollected"})
      EXPECT_EQ(prefs.getString(key), "1;") << hud << " " << key;
  }
}

TEST(AttemptResult, TakenOnceAndTheLastReportOfAFrameDecides) {
  using game::GameState;
  struct Case {
    const char* reports;  // F: the bullet is lost, P: the last clock is reached
    std::optional<GameState> result;
  };
  const Case cases[] = {
      {"", std::nullopt},          {"F", GameState::GameOver},        {"P", GameState::LevelCompleted},
      {"PF", GameState::GameOver}, {"FP", GameState::LevelCompleted},
  };
  for (const Case& c : cases) {
    game::Attempt a;
    for (const char* r = c.reports; *r; ++r) {
      if (*r == 'F') {
        a.Fail();
      } else {
        a.Pass();
      }
    }
    EXPECT_EQ(a.TakeResult(), c.result) << c.reports;
    EXPECT_EQ(a.stopCheck, c.result.has_value()) << c.reports;
    EXPECT_EQ(a.stopCountTime, c.result.has_value()) << c.reports << ": the time star ends with the attempt";
    a.Fail();
    if (c.result) {
      EXPECT_EQ(a.TakeResult(), std::nullopt) << c.reports << ": taken once";
    }
  }
}

TEST(AttemptResult, TimeStarAndRecordsFollowTheCountdownAndTheKindOfAttempt) {
  for (bool countdownOver : {false, true})
    for (bool keepsRecords : {false, true}) {
      engine::PreferenceStore prefs{std::filesystem::path()};
      game::Attempt a;
      a.Begin(prefs, 3, keepsRecords);
      a.stopCountTime = countdownOver;
      EXPECT_EQ(a.TakeTimeStar(), !countdownOver) << countdownOver;
      EXPECT_TRUE(a.stopCountTime) << "frozen once the level is solved";
      a.Record(game::GameManager::LEVEL_SOLVED);
      EXPECT_EQ(prefs.getString("LevelSolved", "<absent>"), keepsRecords ? "3;" : "<absent>") << keepsRecords;
    }
}
