// The verified preferences are checked where the player's data lives: `vantorix prefs
// verify` reports failing digests and unsigned keys apart without touching the folder, and
// the game's start-up logs each failing key and counts them once for analytics.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::VerifiedPreferenceStore;

using app_test::CommandRun;
using app_test::vantorix;

// seed and tamper build the two states the tests compare: values whose digests all match, and the
// same database after edits made behind the store's back. tamper changes rows that seed wrote, so
// it has to come second.
class PrefsVerifyTest : public storage_test::StorageTest {
 public:
  // What a few sessions leave: signed wallet and store values, plain progress.
  void seed() {
    PreferenceStore plain(dbPath());
    // Both stores write to the same database. Only values set through this one get a digest; those
    // set on plain stay unsigned, which the command must report apart from a failing digest.
    VerifiedPreferenceStore verified(plain, VerifiedPreferenceStore::loadKey(dir_));
    verified.setInt("GEMS", 120);
    verified.setInt("Char_4", 1);
    verified.setInt("Trail", 2);
    plain.setInt("MaxLevelSolved", 9);
    plain.setString("LevelSolved", "1;2;");
  }
  // A player's edits: more gems, a digest copied over, a key of their own.
  void tamper() {
    // Raw SQL leaves the digests as they were, which a write through the store would not. GEMS
    // keeps the digest made for 120, Trail gets one that is genuine but belongs to Char_4, and the
    // new key has a single zero byte for a digest. The line break in its name tests how the report
    // prints it.
    storage_test::rawSql(
        dbPath(),
        "UPDATE prefs SET value = 9999 WHERE key = 'GEMS';"
        "UPDATE prefs SET digest = (SELECT digest FROM prefs WHERE key = 'Char_4') WHERE key = 'Trail';"
        "INSERT INTO prefs VALUES('bad' || char(10) || 'key', 0, 1, x'00')");
  }
  fs::path dir() const { return dir_; }
  fs::path db() const { return dbPath(); }
  std::vector<std::string> verifyArgs() const { return {"prefs", "verify", "--data-dir", dir_.string()}; }

  // As a member it is in force before seed loads a key and lasts as long as the fixture object, so
  // the TearDown and SetUp calls inside the tests do not end it.
  storage_test::EnvKey noKeyInEnvironment_{nullptr};
};

TEST_F(PrefsVerifyTest, ReportsFailingDigestsThenUnsignedKeysAndChangesNothing) {
  seed();
  tamper();
  const std::set<std::string> names = storage_test::namesIn(dir_);
  const std::string bytes = storage_test::readAll(dbPath());
  const CommandRun run = vantorix(verifyArgs());
  const std::string file = dbPath().string();
  EXPECT_EQ(run.code, 1);
  // Failing keys come first, then unsigned ones, each group in byte order, which puts capitals
  // before "bad". The line break is printed as \x0a so that a key cannot split its line. Six keys
  // are counted but five listed, since Char_4 still matches its digest.
  EXPECT_EQ(run.out, file + ": GEMS: digest does not match\n" +       //
                         file + ": Trail: digest does not match\n" +  //
                         file + ": bad\\x0akey: digest does not match\n" + file + ": LevelSolved: unsigned\n" + file +
                         ": MaxLevelSolved: unsigned\n" + file + ": 6 keys, 3 failing, 2 unsigned\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(storage_test::namesIn(dir_), names) << "nothing made or left in the folder";
  EXPECT_TRUE(storage_test::readAll(dbPath()) == bytes);
}

TEST_F(PrefsVerifyTest, OneLineAndTheRightExitCodeForEachCase) {
  struct Case {
    const char* name;
    void (*prepare)(PrefsVerifyTest&);
    bool withDataDir;
    int code;
    const char* errWords;  // empty: nothing on the error stream
  };
  // The first case holds two unsigned keys and still expects 0, so only a failing digest or an
  // unusable folder gives 1. A wrong command line gives 2.
  const Case cases[] = {
      {"untouched values", [](PrefsVerifyTest& t) { t.seed(); }, true, 0, ""},
      {"no --data-dir", [](PrefsVerifyTest&) {}, false, 2, "--data-dir is required"},
      {"no database", [](PrefsVerifyTest&) {}, true, 1, "no preference database"},
      {"no key",
       [](PrefsVerifyTest& t) {
         // seed has to run first, because it is what leaves the key file. Checking must then fail
         // without making a new key, which the comparison of file names below would reveal.
         t.seed();
         fs::remove(t.dir() / "verify.key");
       },
       true, 1, "no digest key"},
      {"damaged database",
       [](PrefsVerifyTest& t) {
         t.seed();
         std::ofstream(t.db(), std::ios::binary | std::ios::trunc) << std::string(8192, 'z');
       },
       true, 1, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.prepare(*this);
    // Taken after prepare, so that the files a case sets up are not mistaken for the command's.
    const std::set<std::string> names = storage_test::namesIn(dir_);
    const CommandRun run = vantorix(c.withDataDir ? verifyArgs() : std::vector<std::string>{"prefs", "verify"});
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    if (*c.errWords) {
      EXPECT_NE(run.err.find(c.errWords), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    } else {
      EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(storage_test::namesIn(dir_), names);
  }
}

TEST_F(PrefsVerifyTest, StartUpLogsEachFailingKeyAndCountsThemOnce) {
  for (const bool tampered : {false, true}) {
    SCOPED_TRACE(tampered ? "tampered" : "untouched");
    TearDown();
    SetUp();
    seed();
    if (tampered) tamper();
    // Drops what seeding and tampering logged, leaving only the lines of the start-up to be
    // counted.
    lines_.clear();
    {
      // The block destroys the runtime before the log and the analytics file are read, so anything
      // it writes while shutting down is there too.
      app::RuntimeConfig config;
      config.common.dataDir = dir_;
      app::GameRuntime runtime(config);
    }
    int warned = 0;
    for (const auto& [level, text] : lines_)
      warned += level == engine::LogLevel::Warn && text.find("does not match its digest") != std::string::npos;
    EXPECT_EQ(warned, tampered ? 3 : 0) << allLines();
    std::ifstream analytics(dir_ / "analytics.jsonl");
    std::vector<std::string> events;
    for (std::string line; std::getline(analytics, line);)
      if (line.find("PrefsDigestMismatch") != std::string::npos) events.push_back(line);
    // Stops the test on a wrong count, since events[0] is read below. The three failing keys must
    // give one event with count 3, not three events.
    ASSERT_EQ(events.size(), tampered ? 1u : 0u);
    if (tampered) {
      EXPECT_NE(events[0].find("\"params\":{\"count\":3}"), std::string::npos) << events[0];
    }
  }
}

}  // namespace
