// The time-limited gem levels through the menu scene: which levels a renewal draws from,
// when the list is kept or renewed across later starts, the three notifications of each
// renewal (and `vantorix notifications` listing them), nothing while gem levels are off,
// the focus hook, and the window manager's test notification.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "app/CommandLine.h"
#include "engine/alerts/NativeAlerts.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "game/Levels/TimeGemsController.h"
#include "game/Screens/UiManagerScript.h"

using namespace vx::testing;

namespace {

// Record numbers start at 1, while the gem lists in these tests use indexes from 0: level 7 is
// index 6.
std::vector<std::string> levels(int count) {
  std::vector<std::string> records;
  for (int n = 1; n <= count; ++n)
    records.push_back(levelRecord(n, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}));
  return records;
}

// Each number is followed by a semicolon, the last one too: 3 gives "1;2;3;".
std::string solvedUpTo(int last) {
  std::string list;
  for (int n = 1; n <= last; ++n) list += std::to_string(n) + ";";
  return list;
}

// One start of the game on the menu at `now` (the data folder carries over between calls).
SimRun menuVisit(Simulator& sim, const char* now, double seconds = 0.5, const std::vector<std::string>& input = {}) {
  // Only the clock changes between visits. The preferences and pending notifications of the
  // previous visit stay in the data folder, so a test can start the game again hours later.
  sim.common.now = app::parseLocalDateTime(now);
  EXPECT_TRUE(sim.common.now) << now;
  app::SimulateOptions o;
  o.scene = "FirstScene";
  o.level = 0;
  o.seconds = seconds;
  return sim.run(o, input);
}

// The level indexes of a stored list; every entry must still hold its gem.
std::vector<int> gemIndexes(const std::string& stored) {
  std::vector<int> ids;
  // Parsing without exceptions turns bad text into a value that is not an object. The check below
  // then reports the stored text and returns no indexes instead of throwing.
  Json list = Json::parse(stored, nullptr, false);
  EXPECT_TRUE(list.is_object() && list["data"].is_array()) << stored;
  if (!list.is_object() || !list["data"].is_array()) return ids;
  for (const Json& e : list["data"]) {
    EXPECT_EQ(e["gemCollected"], false) << stored;
    ids.push_back(e["levelId"].get<int>());
  }
  return ids;
}

std::vector<std::string> notificationWhats(const SimRun& r) {
  std::vector<std::string> out;
  for (const Json& n : r.events("notification")) out.push_back(n["what"]);
  return out;
}

struct Listed {
  int code = 0;
  std::vector<Json> lines;
  std::string err;
};

// Runs the command inside the test process on the simulator's data folder, so it sees what the
// last visit left pending. argv points into the strings of args, which must stay unchanged until
// the call returns.
Listed listNotifications(const Simulator& sim) {
  std::vector<std::string> args{"vantorix", "notifications", "--data-dir", sim.common.dataDir.string()};
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  Listed l;
  l.code = app::runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  std::istringstream lines(out.str());
  // One JSON object per output line. A line that is not JSON throws here and fails the test.
  for (std::string line; std::getline(lines, line);) l.lines.push_back(Json::parse(line));
  l.err = err.str();
  return l;
}

const std::set<std::string> kSubtitles = {"Fresh gems are waiting on the islands. Grab them before they're gone!",
                                          "Your barrels are ready to fire! Beat a gem level and earn shiny gems.",
                                          "The gem levels have been refreshed. How many gems can you collect today?"};

}  // namespace

TEST(GemLevels, ARenewalDrawsUpToThreeOfTheLevelsAfterSolvedOnes) {
  struct Case {
    const char* name;
    int levelsInFile;
    std::string solved;
    // Solving level n, from 6 on, offers index n, which is the level after it. Solving 6 to 10
    // gives indexes 6 to 10. With "9;10;" and 10 levels, 9 gives index 9, while index 10 is past
    // the end.
    std::set<int> pool;  // indexes the entries may take
    size_t entries;
  };
  const Case cases[] = {
      {"levels 1 to 10 solved", 12, solvedUpTo(10), {6, 7, 8, 9, 10}, 3},
      {"nothing beyond 5 solved", 12, solvedUpTo(5), {}, 0},
      // Solving the last level points past the file: that index holds no level.
      {"the last two levels solved", 10, "9;10;", {9}, 1},
      {"every level of a short file solved", 10, solvedUpTo(10), {6, 7, 8, 9}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    sim.setLevels(levels(c.levelsInFile));
    // MaxLevelSolved is the size of the file in each case, even where only 5 levels are solved.
    // That case still expects no entries, so the LevelSolved list decides the pool.
    seedPrefs(sim, {{"LevelSolved", c.solved}}, {{"GEMS_ENABLED", 1}, {"MaxLevelSolved", c.levelsInFile}});
    SimRun r = menuVisit(sim, "2026-03-02T12:00:00");
    std::vector<int> ids = gemIndexes(r.prefString("LEVELS_WITH_GEMS"));
    EXPECT_EQ(ids.size(), c.entries);
    // A set drops duplicates, so equal sizes mean that each index was drawn once.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "no level twice";
    for (int id : ids) EXPECT_TRUE(c.pool.count(id)) << id;
    EXPECT_EQ(r.prefString("GEMS_TIME_KEY"), "2026-03-02 18:00:00");

    // Cancelled at creation and before the renewal; the notifications come even with no gem level.
    EXPECT_EQ(notificationWhats(r),
              (std::vector<std::string>{"cancelled", "cancelled", "scheduled", "scheduled", "scheduled"}));
    std::vector<std::string> at;
    for (const Json& n : r.events("notification")) {
      if (n["what"] != "scheduled") continue;
      at.push_back(n["at"]);
      EXPECT_EQ(n["category"], "notification.category.levelgems");
      EXPECT_EQ(n["title"], "New gem levels are here!");
      EXPECT_TRUE(kSubtitles.count(n["body"])) << n["body"];
    }
    // The three times lie 6, 12 and 48 hours after the renewal at 12:00 on March 2.
    EXPECT_EQ(at, (std::vector<std::string>{"2026-03-02T18:00:00", "2026-03-03T00:00:00", "2026-03-04T12:00:00"}));
  }
}

TEST(GemLevels, KeptUntilSixHoursAfterARenewalThenRenewed) {
  Simulator sim;
  sim.setLevels(levels(30));
  seedPrefs(sim, {{"LevelSolved", solvedUpTo(25)}}, {{"GEMS_ENABLED", 1}, {"MaxLevelSolved", 25}});
  SimRun first = menuVisit(sim, "2026-03-02T12:00:00");
  const std::string list = first.prefString("LEVELS_WITH_GEMS");
  ASSERT_EQ(gemIndexes(list).size(), 3u);
  // Read through the command after the visit has ended, so the three notifications must have been
  // saved in the data folder.
  Listed pending = listNotifications(sim);
  EXPECT_EQ(pending.code, 0) << pending.err;
  EXPECT_EQ(pending.lines.size(), 3u);

  // A second before the renewal time: the list stays; the start still cancels what was pending.
  SimRun early = menuVisit(sim, "2026-03-02T17:59:59");
  EXPECT_EQ(early.prefString("LEVELS_WITH_GEMS"), list);
  EXPECT_EQ(early.prefString("GEMS_TIME_KEY"), "2026-03-02 18:00:00");
  EXPECT_EQ(notificationWhats(early), (std::vector<std::string>{"cancelled"}));
  // A start that keeps the list cancels the pending notifications and schedules no new ones, so
  // nothing is left to list.
  EXPECT_TRUE(listNotifications(sim).lines.empty());

  // The renewal time itself already counts as due; one second earlier it did not.
  SimRun due = menuVisit(sim, "2026-03-02T18:00:00");
  EXPECT_EQ(due.prefString("GEMS_TIME_KEY"), "2026-03-03 00:00:00");
  EXPECT_EQ(gemIndexes(due.prefString("LEVELS_WITH_GEMS")).size(), 3u);
  EXPECT_EQ(notificationWhats(due),
            (std::vector<std::string>{"cancelled", "cancelled", "scheduled", "scheduled", "scheduled"}));
  pending = listNotifications(sim);
  EXPECT_EQ(pending.code, 0) << pending.err;
  std::vector<std::string> at;
  for (const Json& n : pending.lines) {
    at.push_back(n["at"]);
    EXPECT_EQ(n["category"], "notification.category.levelgems");
    EXPECT_EQ(n["title"], "New gem levels are here!");
  }
  // Again 6, 12 and 48 hours, now counted from the second renewal at 18:00.
  EXPECT_EQ(at, (std::vector<std::string>{"2026-03-03T00:00:00", "2026-03-03T06:00:00", "2026-03-04T18:00:00"}));
}

TEST(GemLevels, WhatDecidesARenewalAtStart) {
  struct Case {
    const char* name;
    bool enabled;
    const char* renewalTime;  // null: none stored
    bool renewed;
    int warnings;
  };
  // All cases start at 12:00:00. A stored time is kept if it lies ahead by no more than the 6
  // hours a renewal sets: 12:00:01 and 18:00:00 stay. A time a week ahead or one that cannot be
  // read leads to a renewal with a warning.
  const Case cases[] = {
      {"no renewal time stored", true, nullptr, true, 0},
      {"renewal time still ahead", true, "2026-03-02 12:00:01", false, 0},
      {"renewal time reached", true, "2026-03-02 12:00:00", true, 0},
      {"renewal time does not read back", true, "someday", true, 1},
      {"renewal time a full span ahead", true, "2026-03-02 18:00:00", false, 0},
      {"renewal time stored while the clock ran days ahead", true, "2026-03-09 12:00:00", true, 1},
      {"gem levels off", false, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Simulator sim;
    sim.setLevels(levels(12));
    // The seeded list serves as a marker: a renewal shows as any other text under this key
    // afterwards.
    std::map<std::string, std::string> texts{{"LevelSolved", solvedUpTo(10)}, {"LEVELS_WITH_GEMS", kGemOfLevelOne}};
    if (c.renewalTime) texts["GEMS_TIME_KEY"] = c.renewalTime;
    std::map<std::string, int> ints{{"MaxLevelSolved", 10}};
    // For the "off" case the key is left out rather than set to 0, so the default has to mean off.
    if (c.enabled) ints["GEMS_ENABLED"] = 1;
    seedPrefs(sim, texts, ints);
    SimRun r = menuVisit(sim, "2026-03-02T12:00:00");
    EXPECT_EQ(r.prefString("LEVELS_WITH_GEMS") != kGemOfLevelOne, c.renewed);
    // A renewal gives two cancels and three schedules. Without one, only the cancel at creation
    // remains.
    EXPECT_EQ(r.events("notification").size(), c.renewed ? 5u : 1u);
    int warnings = 0;
    for (const Json& l : r.events("log")) warnings += l["level"] == "warn";
    EXPECT_EQ(warnings, c.warnings);
    if (!c.enabled) {
      EXPECT_EQ(r.prefString("GEMS_TIME_KEY"), "<absent>");
    }
  }
}

TEST(GemLevels, NoGemLevelWhileGemLevelsAreOffEvenWithAListStored) {
  MenuSession m;
  m.sim.setLevels(levels(12));
  // Lists all 12 indexes with their gems uncollected, so a missing result below can come only from
  // the switch and not from a level that is not in the list.
  std::string all = R"({"data":[)";
  for (int i = 0; i < 12; ++i)
    all += (i ? "," : "") + std::string(R"({"levelId":)") + std::to_string(i) + R"(,"gemCollected":false})";
  all += "]}";
  seedPrefs(m.sim, {{"LevelSolved", solvedUpTo(10)}, {"LEVELS_WITH_GEMS", all}, {"GEMS_TIME_KEY", kRenewalNotYetDue}},
            {{"MaxLevelSolved", 10}});
  m.start();
  game::TimeGemsController* gems = game::GemsController();
  ASSERT_TRUE(gems) << "the sound manager holds the controller";
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(gems->GetLevelWithGem(i)) << i;
  EXPECT_EQ(m.rt->prefs().getString("LEVELS_WITH_GEMS"), all) << "left as it was";

  // Switched on (the gems tutorial), the same list counts.
  m.rt->services().verifiedPrefs->setInt("GEMS_ENABLED", 1);
  ASSERT_TRUE(gems->GetLevelWithGem(7));
  EXPECT_FALSE(gems->GetLevelWithGem(7)->gemCollected);
}

TEST(GemLevels, RegainingFocusValidates) {
  MenuSession m;
  m.sim.setLevels(levels(12));
  // GEMS_ENABLED is not seeded, so the start draws no list and the one found later must come from
  // the focus event.
  seedPrefs(m.sim, {{"LevelSolved", solvedUpTo(10)}}, {{"MaxLevelSolved", 10}});
  m.start();
  EXPECT_FALSE(m.rt->prefs().hasKey("LEVELS_WITH_GEMS"));
  m.rt->services().verifiedPrefs->setInt("GEMS_ENABLED", 1);
  // Raised after the switch is on, since validation does nothing while gem levels are off.
  m.rt->services().app->onFocusGained.raise();
  EXPECT_EQ(gemIndexes(m.rt->prefs().getString("LEVELS_WITH_GEMS")).size(), 3u);
  EXPECT_TRUE(m.rt->prefs().hasKey("GEMS_TIME_KEY"));
  EXPECT_EQ(m.rt->services().notifications->pending().size(), 3u);
}

TEST(TestNotification, TheSettingsButtonSchedulesItAndItIsDeliveredAfterItsDelay) {
  Simulator sim;
  sim.setLevels(levels(3));
  // The menu's level window has initialized the notification service by then.
  SimRun r = menuVisit(sim, "2026-03-02T12:00:00", 17, {click(0.3, "btnSetting"), click(0.6, "btnTestNotification")});
  EXPECT_TRUE(r.events("alert").empty());
  auto notes = r.events("notification");
  ASSERT_EQ(notes.size(), 3u) << r.raw;  // the cancel at creation, then the test one twice
  const char* body = "Demo Notification Subtitle\nDemo notification message";
  EXPECT_EQ(notes[1]["what"], "scheduled");
  EXPECT_EQ(notes[1]["title"], "Bienvenido a Vantorix");
  EXPECT_EQ(notes[1]["body"], body);
  EXPECT_EQ(notes[1]["category"], "notification.category.test");
  // The click at 0.6 s plus the 15 s delay is 12:00:15.6; the listed time shows whole seconds. The
  // delivery check below uses run time and expects 15.6.
  EXPECT_EQ(notes[1]["at"], "2026-03-02T12:00:15");
  EXPECT_EQ(notes[2]["what"], "delivered");
  EXPECT_EQ(notes[2]["body"], body);
  EXPECT_NEAR(notes[2]["t"].get<double>(), 0.6 + 15, 0.02);
}

TEST(TestNotification, RefusedWithAnAlertUntilTheServiceIsInitialized) {
  Simulator sim;
  sim.setLevels(levels(1));
  // Swallows log lines for as long as this object lives, that is until the test ends.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  app::RuntimeConfig config;
  config.common = sim.common;
  app::GameRuntime rt(config);
  // Set before the load, so that GameScene starts with level 1.
  game::GameManager::levelLoaded = 1;
  ASSERT_TRUE(rt.loadScene("GameScene"));  // no level window there to initialize it
  auto& ui = rt.scenes().activeScene()->createObject("ui").addComponent<game::UiManagerScript>();
  ui.ScheduleLocalNotification();
  ASSERT_TRUE(rt.alerts().current());
  EXPECT_EQ(rt.alerts().current()->title, "Alert");
  EXPECT_EQ(rt.alerts().current()->message, "Please initialize first.");
  EXPECT_TRUE(rt.services().notifications->pending().empty());
  // The same call that was refused above now schedules one notification, so initialization is the
  // only difference between the two.
  rt.services().notifications->initialize();
  ui.ScheduleLocalNotification();
  EXPECT_EQ(rt.services().notifications->pending().size(), 1u);
}
