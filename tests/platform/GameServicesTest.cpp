// The desktop's game services: unlocks kept once with their date and traced once, boards
// that keep the best score and the date it was reached, initialization a frame later, and
// everything read back from the profile by the next run.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock/LocalClock.h"
#include "engine/core/Trace.h"
#include "engine/gameservices/LocalGameServices.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/core/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;
namespace fs = std::filesystem;

namespace {

constexpr double kNoon = 1767268800;  // 2026-01-01 12:00:00, local seconds

// One run of the game: its stores, clock, trace and services. Services are declared last because
// they are built on the verified store, the clock and the trace, and so they are also destroyed
// before them. Every Profile passes the same key bytes, so a second one on the same file can read
// what the first wrote.
struct Profile {
  PreferenceStore plain;
  VerifiedPreferenceStore verified;
  LocalClock clock;
  Trace trace;
  std::vector<std::string> traced;  // "event fields"
  LocalGameServices services;

  explicit Profile(const fs::path& file = {})
      : plain(file), verified(plain, std::vector<unsigned char>(32, 3)), services(verified, clock, catalog(), &trace) {
    clock.set(kNoon);
    trace.setListener([this](std::string_view event, const TraceFields& f) {
      traced.push_back(std::string(event) + " " + f.dump());
    });
  }
  // Leaderboards come first, then achievements. The tests rely on this order when they index the
  // returned lists.
  static GameServicesCatalog catalog() { return {{"endless", "stars"}, {"first", "second"}}; }
};

}  // namespace

TEST(GameServices, AnAchievementUnlocksOnceWithTheDateOfTheFirstUnlock) {
  Profile p;
  p.services.unlockAchievement("second");
  // An hour later, so a repeated unlock that rewrote the date would show 13:00:00.
  p.clock.set(kNoon + 3600);
  p.services.unlockAchievement("second");
  EXPECT_EQ(p.traced, (std::vector<std::string>{R"(achievement {"id":"second"})"}));

  std::vector<AchievementEntry> list = p.services.achievements();
  // Both declared achievements are listed in catalog order, the locked one with an empty date,
  // although only the second was unlocked.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "first");
  EXPECT_FALSE(list[0].unlocked);
  EXPECT_EQ(list[0].date, "");
  EXPECT_EQ(list[1].id, "second");
  EXPECT_TRUE(list[1].unlocked);
  EXPECT_EQ(list[1].date, "2026-01-01 12:00:00");
  EXPECT_TRUE(p.verified.verify(LocalGameServices::achievementKey("second"))) << "written through the verified store";
}

// An id that is not in the catalog leaves no trace event and no stored key, only a log line.
TEST(GameServices, UndeclaredIdsAreRefusedWithALogLine) {
  Profile p;
  LogCapture log;
  p.services.unlockAchievement("third");
  p.services.submitScore("coins", 5);
  EXPECT_TRUE(p.traced.empty());
  EXPECT_FALSE(p.plain.hasKey(LocalGameServices::achievementKey("third")));
  EXPECT_FALSE(p.plain.hasKey(LocalGameServices::scoreKey("coins")));
  EXPECT_EQ(log.count({"third", "ignored"}), 1);
  EXPECT_EQ(log.count({"coins", "ignored"}), 1);
}

TEST(GameServices, ABoardKeepsItsBestAndTheDateItWasReached) {
  struct Submit {
    // Counted from noon, not from the submission before.
    double hoursLater;
    int score;
  };
  struct Case {
    const char* name;
    std::vector<Submit> submits;
    std::optional<int> best;
    const char* date;
  };
  // Only a strictly higher score replaces the best and its date, so an equal 7 two hours later
  // keeps 12:00:00. Zero and negative scores never become a best: submitting 0 and then -4 leaves
  // the board empty.
  const Case cases[] = {
      {"none", {}, std::nullopt, ""},
      {"one", {{0, 7}}, 7, "2026-01-01 12:00:00"},
      {"a better one later", {{0, 7}, {2, 9}}, 9, "2026-01-01 14:00:00"},
      {"a worse one later", {{0, 7}, {2, 3}}, 7, "2026-01-01 12:00:00"},
      {"the same again", {{0, 7}, {2, 7}}, 7, "2026-01-01 12:00:00"},
      {"nothing to rank", {{0, 0}, {1, -4}}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new profile per case, so no best score carries over from the case before.
    Profile p;
    for (const Submit& s : c.submits) {
      p.clock.set(kNoon + s.hoursLater * 3600);
      p.services.submitScore("stars", s.score);
    }
    std::vector<LeaderboardEntry> boards = p.services.leaderboards();
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].id, "endless");
    EXPECT_FALSE(boards[0].best) << "the other board is untouched";
    // Compares the optionals themselves, so an empty board must match nullopt and not a score of
    // 0.
    EXPECT_EQ(boards[1].best, c.best);
    EXPECT_EQ(boards[1].date, c.date);
    EXPECT_TRUE(p.traced.empty()) << "scores are not traced";
  }
}

// initialize() only records the request; the next input() completes it and makes the callback.
// Code that asks for initialization therefore can't count on the services within the same frame.
TEST(GameServices, InitializationCompletesAtTheNextFrameAndIsToldOnce) {
  Profile p;
  int told = 0;
  p.services.setInitializationCallback([&](bool ok) {
    EXPECT_TRUE(ok);
    ++told;
  });
  p.services.input();
  EXPECT_FALSE(p.services.isInitialized()) << "nothing asked yet";
  p.services.initialize();
  // A second request before the frame must not lead to a second callback.
  p.services.initialize();
  EXPECT_FALSE(p.services.isInitialized());
  EXPECT_EQ(told, 0);
  p.services.input();
  EXPECT_TRUE(p.services.isInitialized());
  // Asking again once initialized has no effect either: told stays at 1.
  p.services.initialize();
  p.services.input();
  EXPECT_EQ(told, 1);
}

TEST(GameServices, TheNextRunReadsBackWhatThisOneKept) {
  const fs::path dir = fs::temp_directory_path() / ("vx_gameservices_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // The block ends the first run, closing its store before the next one opens the same file.
    Profile p(dir / "prefs.db");
    p.services.unlockAchievement("first");
    p.services.submitScore("endless", 12);
  }
  Profile next(dir / "prefs.db");
  // A day later, so a date rewritten by the repeated unlock would read 2026-01-02.
  next.clock.set(kNoon + 86400);
  next.services.unlockAchievement("first");
  EXPECT_TRUE(next.traced.empty()) << "unlocked in an earlier run";
  EXPECT_EQ(next.services.achievements()[0].date, "2026-01-01 12:00:00");
  EXPECT_EQ(next.services.leaderboards()[0].best, 12);
  EXPECT_EQ(next.services.leaderboards()[0].date, "2026-01-01 12:00:00");
  fs::remove_all(dir);
}
