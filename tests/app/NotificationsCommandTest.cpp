// `vantorix notifications`: the pending local notifications of a data folder, one JSON line
// each in time order, read without the game's lock and without changing anything; one
// error line and exit 1 for a folder, database or list that cannot be used.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "app/CommandLine.h"
#include "engine/clock/LocalClock.h"
#include "engine/notifications/LocalNotifications.h"
#include "engine/storage/InstanceLock.h"
#include "engine/storage/PreferenceStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;

using app_test::CommandRun;
using app_test::vantorix;

// Tests prepare a folder through this fixture and then run the command on it. seed goes through
// the notification service itself, while storeList writes the stored text directly, so a test can
// leave a malformed list there.
class NotificationsCommand : public storage_test::StorageTest {
 public:
  // What a game leaves: three notifications scheduled out of time order, one delivered.
  void seed() {
    engine::PreferenceStore prefs(dbPath());
    engine::LocalClock clock;
    clock.set(1767268800);  // 2026-01-01T12:00:00
    engine::LocalNotifications service(prefs, clock, std::make_unique<engine::NullNotificationBackend>());
    // Against the clock above, these lie 172800, 21600, -100 and 43200 seconds away. Sorted by
    // time, the pending ones are therefore six hours, twelve hours, two days, which is not the
    // order of the calls.
    service.schedule(1767441600, "Two days", "Body \"3\"\nñ", "cat.gems");
    service.schedule(1767290400, "Six hours", "Body 1", "cat.gems");
    service.schedule(1767268700, "Already due", "gone", "cat.gems");
    service.schedule(1767312000, "Twelve hours", "Body 2", "cat.test");
    // Takes out the entry that lies 100 seconds in the past, so the command must not print it.
    service.deliverDue();
  }
  // The temporary store is destroyed at the end of the statement, before the command opens the
  // same file.
  void storeList(const std::string& text) { engine::PreferenceStore(dbPath()).setString("LocalNotifications", text); }
  std::vector<std::string> args() const { return {"notifications", "--data-dir", dir_.string()}; }
  fs::path db() const { return dbPath(); }
};

}  // namespace

TEST_F(NotificationsCommand, PrintsThePendingOnesInTimeOrderAndChangesNothing) {
  seed();
  engine::InstanceLock game;  // the game is running on this folder
  ASSERT_EQ(game.acquire(dir_), engine::InstanceLock::Result::Acquired);
  // Both snapshots are taken with the lock already held, so whatever acquiring it leaves in the
  // folder is part of the baseline and only the command's own effects can show up as a difference.
  const std::set<std::string> names = storage_test::namesIn(dir_);
  const std::string bytes = storage_test::readAll(dbPath());
  const CommandRun run = vantorix(args());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The raw string keeps its backslashes: the quotes and the line break in the last body must come
  // out as JSON escapes, or that entry would spread over two lines.
  EXPECT_EQ(run.out, R"({"at":"2026-01-01T18:00:00","category":"cat.gems","title":"Six hours","body":"Body 1"})"
                     "\n"
                     R"({"at":"2026-01-02T00:00:00","category":"cat.test","title":"Twelve hours","body":"Body 2"})"
                     "\n"
                     R"({"at":"2026-01-03T12:00:00","category":"cat.gems","title":"Two days","body":"Body \"3\"\nñ"})"
                     "\n");
  EXPECT_EQ(storage_test::namesIn(dir_), names);
  EXPECT_TRUE(storage_test::readAll(dbPath()) == bytes);
}

TEST_F(NotificationsCommand, OneErrorLineForWhatCannotBeUsed) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so each one reaches the folder
    // through its argument and the fixture's public helpers.
    void (*prepare)(NotificationsCommand&);
    std::string dirSuffix;  // appended to the data folder's path
    const char* errWords;
    int lines;  // printed on the output
  };
  const Case cases[] = {
      {"no such folder", [](NotificationsCommand&) {}, "/missing", "no data folder", 0},
      {"no database", [](NotificationsCommand&) {}, "", "no preference database", 0},
      {"no list", [](NotificationsCommand& t) { engine::PreferenceStore(t.db()).setInt("GEMS", 3); }, "",
       "holds no notification list", 0},
      {"list not readable", [](NotificationsCommand& t) { t.storeList("{\"pending\":"); }, "", "not readable", 0},
      {"one entry damaged",
       [](NotificationsCommand& t) {
         // The first entry is complete, the second has a text id and no time. The good one must
         // still be printed, although the exit code is 1.
         t.storeList(R"({"pending":[{"id":1,"at":1767290400,"category":"k","title":"ok","body":""},{"id":"x"}]})");
       },
       "", "dropped", 1},
      {"damaged database",
       [](NotificationsCommand& t) { std::ofstream(t.db(), std::ios::binary) << std::string(8192, 'z'); }, "",
       "prefs.db", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest runs this pair once per test, not per case. Repeating it by hand keeps one case's
    // database from reaching the next, and ending on SetUp leaves gtest's own final TearDown
    // something to match.
    TearDown();
    SetUp();
    c.prepare(*this);
    const CommandRun run = vantorix({"notifications", "--data-dir", dir_.string() + c.dirSuffix});
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.err.find(c.errWords), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.lines) << run.out;
  }
}
