// Trouble at open that is not damage keeps the file where it is: it is read when it can be
// (ReadOnly, and later writes try the file again), else the run starts in memory
// (InMemory). Either way the next open without the trouble finds everything.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/storage/FaultVfs.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::PrefValue;
using engine::StoreHealth;
using engine::StoreOptions;
using storage_test::ArmedFaults;
using storage_test::FaultVfs;
using storage_test::ManualClock;
using storage_test::readAll;

// Another program's connection to the file, holding a lock until released.
class OtherProgram {
 public:
  // A transaction that the SQL leaves open keeps its lock for as long as this connection lives.
  OtherProgram(const fs::path& file, const char* sql) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_busy_timeout(db_, 1000);
    // ADD_FAILURE because gtest's ASSERT macros return from the function, which a constructor does
    // not allow.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
  }
  ~OtherProgram() { release(); }
  void run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
  }
  void release() {
    // Closing rolls back a transaction still open, so an uncommitted row vanishes along with the
    // lock.
    sqlite3_close(db_);
    // release() may be called by the test and again by the destructor; sqlite3_close does nothing
    // for null.
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A write of its own in progress: readers go on, writers wait.
constexpr const char* kWriting = "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Theirs', 0, 1, NULL)";
// Exclusive locking mode keeps the lock after its write: not even readers get in.
constexpr const char* kExclusive =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Theirs', 0, 1, NULL); COMMIT";

class OpenFaultTest : public storage_test::StorageTest {
 protected:
  // The file starts with two known values, and the store that wrote them is closed before the test
  // body begins.
  void SetUp() override {
    StorageTest::SetUp();
    PreferenceStore store(dbPath());
    ASSERT_TRUE(store.setInt("MaxLevelSolved", 7));
    ASSERT_TRUE(store.setString("LevelSolved", "1;2;3;"));
  }

  StoreOptions options() {
    StoreOptions o;
    // Short, so that opening a locked file gives up quickly.
    o.busyTimeoutMs = 20;
    // The retry interval is measured on this clock, so tests step past it without sleeping.
    o.clock = clock_.source();
    return o;
  }

  // Opens with default options, so neither the fault VFS nor the manual clock plays a part in what
  // is found.
  void expectEverythingThere(const char* where) {
    SCOPED_TRACE(where);
    PreferenceStore store(dbPath());
    EXPECT_EQ(store.health(), StoreHealth::Ok) << store.openOutcome().reason;
    EXPECT_EQ(store.getInt("MaxLevelSolved"), 7);
    EXPECT_EQ(store.getString("LevelSolved"), "1;2;3;");
  }

  ManualClock clock_;
};

// One kind of trouble at open and how the store should come out of it. shared_ptr<void> gives a
// lock holder and an armed plan one type, while each still runs its own destructor.
struct OpenFault {
  const char* name;
  // Starts the fault; what it returns keeps it going until destroyed.
  std::shared_ptr<void> (*start)(const fs::path& db);
  // The fault lives in FaultVfs, so the store has to be opened through it to meet it.
  bool viaFaultVfs;
  StoreHealth expected;
  // Must occur in the reason given, so that the right health for the wrong cause does not pass.
  const char* reasonWords;
};

// The first two rows differ only in the strength of the lock: a writer that lets readers in gives
// ReadOnly, one that shuts them out gives InMemory.
const OpenFault kOpenFaults[] = {
    {"another program is writing",
     [](const fs::path& db) -> std::shared_ptr<void> { return std::make_shared<OtherProgram>(db, kWriting); }, false,
     StoreHealth::ReadOnly, "locked"},
    {"another program locks out readers too",
     [](const fs::path& db) -> std::shared_ptr<void> { return std::make_shared<OtherProgram>(db, kExclusive); }, false,
     StoreHealth::InMemory, "locked"},
    {"the disk cannot be read",
     [](const fs::path&) -> std::shared_ptr<void> {
       return std::make_shared<ArmedFaults>(storage_test::FaultPlan{.failReads = true});
     },
     true, StoreHealth::InMemory, "I/O error"},
};

TEST_F(OpenFaultTest, FileIsKeptReadWhenItCanBeAndFoundWholeOnceTheFaultIsGone) {
  for (const OpenFault& fault : kOpenFaults) {
    SCOPED_TRACE(fault.name);
    const std::set<std::string> names = storage_test::namesIn(dir_);
    const std::string bytes = readAll(dbPath());
    lines_.clear();
    {
      // Declared before the store and so destroyed after it: the fault lasts through the store's
      // close as well.
      std::shared_ptr<void> keep = fault.start(dbPath());
      StoreOptions o = options();
      if (fault.viaFaultVfs) o.vfs = FaultVfs::name();
      PreferenceStore store(dbPath(), o);
      EXPECT_EQ(store.health(), fault.expected) << store.openOutcome().reason;
      EXPECT_EQ(store.openOutcome().health, fault.expected);
      EXPECT_NE(store.openOutcome().reason.find(fault.reasonWords), std::string::npos) << store.openOutcome().reason;
      // True for ReadOnly too: in both states new values live in memory.
      EXPECT_TRUE(store.inMemory());
      // One line for the whole trouble, and it carries the reason.
      EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
      EXPECT_NE(allLines().find(store.openOutcome().reason), std::string::npos) << allLines();
      if (fault.expected == StoreHealth::ReadOnly) {
        EXPECT_EQ(store.getInt("MaxLevelSolved"), 7);
        EXPECT_FALSE(store.hasKey("Theirs")) << "another program's write is not ours to see before it commits";
      } else {
        // When the file cannot be read the run starts empty, with nothing half loaded.
        EXPECT_FALSE(store.hasKey("MaxLevelSolved"));
      }
      // False says the value is not on disk, not that it was refused: the next read gives 8.
      EXPECT_FALSE(store.setInt("MaxLevelSolved", 8));
      EXPECT_EQ(store.getInt("MaxLevelSolved"), 8) << "held for this run";
    }
    // The exclusive writer committed its row, so it is taken out again here; for the writer that
    // was rolled back this deletes nothing. It has to wait until the scope above has let go of the
    // lock.
    if (!fault.viaFaultVfs) storage_test::rawSql(dbPath(), "DELETE FROM prefs WHERE key = 'Theirs'");
    // Setting the file aside is for damage, and none of these faults is damage.
    EXPECT_FALSE(fs::exists(fs::path(dbPath()) += ".corrupt-1"));
    if (fault.viaFaultVfs) {
      // Compared only here because the other programs write to the file themselves. EXPECT_TRUE
      // keeps a mismatch from printing the binary contents.
      EXPECT_TRUE(readAll(dbPath()) == bytes) << "the file was changed";
    }
    // Expects 7, not 8: the held change ended with the store, which never got to save it.
    expectEverythingThere(fault.name);
    EXPECT_EQ(storage_test::namesIn(dir_), names);
  }
}

TEST_F(OpenFaultTest, DatabasePathThatIsAFolderIsLeftAlone) {
  fs::remove(dbPath());
  fs::create_directory(dbPath());
  // Something inside the folder, so that moving, emptying or replacing it would show.
  std::ofstream(dbPath() / "player-notes.txt") << "keep me";
  PreferenceStore store(dbPath(), options());
  EXPECT_EQ(store.health(), StoreHealth::InMemory);
  EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
  EXPECT_FALSE(store.setInt("GEMS", 1));
  EXPECT_EQ(readAll(dbPath() / "player-notes.txt"), "keep me");
  EXPECT_FALSE(fs::exists(fs::path(dbPath()) += ".corrupt-1"));
}

TEST_F(OpenFaultTest, FullDiskForANewFileStartsReadOnlyAndWritesOnceThereIsRoom) {
  fs::remove(dbPath());
  StoreOptions o = options();
  o.vfs = FaultVfs::name();
  // Call 1 and everything after it fails, so not even the first page of the new file can be
  // written.
  storage_test::FaultPlan full{.failAt = 1, .sticky = true, .writeError = SQLITE_FULL};
  std::vector<std::string> heard;
  {
    ArmedFaults armed(full);
    PreferenceStore store(dbPath(), o);
    store.setWriteListener([&](std::string_view key, const PrefValue&) { heard.emplace_back(key); });
    // ReadOnly rather than InMemory, though there is no file to read yet: the store goes on trying
    // the path.
    EXPECT_EQ(store.health(), StoreHealth::ReadOnly) << store.openOutcome().reason;
    EXPECT_NE(store.openOutcome().reason.find("full"), std::string::npos) << store.openOutcome().reason;
    EXPECT_FALSE(store.setInt("GEMS", 5));
    // Past the retry interval, so the next write does go to the disk again, fails, and starts the
    // wait afresh.
    clock_.advance(10s);
    EXPECT_FALSE(store.setInt("Char", 1)) << "still full";
    // Ends the fault before the scope does; the second disarm by ArmedFaults changes nothing.
    FaultVfs::disarm();
    EXPECT_FALSE(store.setInt("Trail", 2)) << "not tried again before the retry interval";
    clock_.advance(5s);
    // The interval has passed and there is room, so this write first saves the three held ones and
    // then itself.
    EXPECT_TRUE(store.setInt("Level", 3));
    EXPECT_EQ(store.health(), StoreHealth::Ok);
    EXPECT_EQ(store.openOutcome().health, StoreHealth::ReadOnly) << "the open outcome stays as it was";
  }
  // The first three calls returned false, yet the listener hears them once they are saved, ahead
  // of the write that brought them along.
  const std::vector<std::string> expectedHeard = {"GEMS", "Char", "Trail", "Level"};
  EXPECT_EQ(heard, expectedHeard);
  PreferenceStore store(dbPath());
  for (const char* key : {"GEMS", "Char", "Trail", "Level"}) EXPECT_TRUE(store.hasKey(key)) << key;
}

TEST_F(OpenFaultTest, LockedAtOpenSavesTheHeldChangesOnceTheLockGoes) {
  // Takes the write lock without changing anything, so the held changes have nothing to conflict
  // with.
  OtherProgram other(dbPath(), "BEGIN IMMEDIATE");
  std::vector<std::pair<std::string, PrefValue>> heard;
  PreferenceStore store(dbPath(), options());
  store.setWriteListener([&](std::string_view key, const PrefValue& value) { heard.emplace_back(key, value); });
  ASSERT_EQ(store.health(), StoreHealth::ReadOnly) << store.openOutcome().reason;
  EXPECT_FALSE(store.setInt("GEMS", 15));
  // Inside the transaction setInt must report true, or && would skip the delete that is checked
  // below. Only the transaction as a whole reports false, as nothing reached the file.
  EXPECT_FALSE(store.transaction([&] { return store.setInt("Char", 2) && store.deleteKey("LevelSolved"); }));
  EXPECT_EQ(store.getInt("GEMS"), 15);
  EXPECT_FALSE(store.hasKey("LevelSolved"));
  EXPECT_TRUE(heard.empty()) << "nothing was acknowledged";

  other.release();
  // The lock is gone but no time has passed on the clock, so Trail joins the held changes.
  EXPECT_FALSE(store.setInt("Trail", 4)) << "the file is tried again only after the retry interval";
  clock_.advance(5s);
  EXPECT_TRUE(store.setInt("Level", 9));
  EXPECT_EQ(store.health(), StoreHealth::Ok);
  EXPECT_FALSE(store.inMemory());
  // Four entries for five changes: the delete of LevelSolved is saved too, but the listener is not
  // told of deletes.
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"GEMS", 15}, {"Char", 2}, {"Trail", 4}, {"Level", 9}};
  EXPECT_EQ(heard, expected) << "held changes are told once saved, in the order first written, then the new write";

  PreferenceStore reopened(dbPath());
  EXPECT_EQ(reopened.getInt("GEMS"), 15);
  EXPECT_EQ(reopened.getInt("Char"), 2);
  EXPECT_EQ(reopened.getInt("Trail"), 4);
  EXPECT_EQ(reopened.getInt("Level"), 9);
  EXPECT_FALSE(reopened.hasKey("LevelSolved"));
  // Saving held changes leaves alone the keys they do not name.
  EXPECT_EQ(reopened.getInt("MaxLevelSolved"), 7);
}

TEST_F(OpenFaultTest, HeldChangesNeverOverwriteWhatAnotherProgramWroteMeanwhile) {
  // A pointer, so that this connection can be closed in the middle of the test.
  auto other = std::make_unique<OtherProgram>(dbPath(), "BEGIN IMMEDIATE");
  PreferenceStore store(dbPath(), options());
  ASSERT_EQ(store.health(), StoreHealth::ReadOnly);
  EXPECT_FALSE(store.setInt("MaxLevelSolved", 8));
  EXPECT_FALSE(store.setInt("GEMS", 1));
  // Changes 7 to 12 and commits after our store has read the file, so the held 8 rests on a value
  // that is out of date.
  other->run("UPDATE prefs SET value = 12 WHERE key = 'MaxLevelSolved'; COMMIT");
  other.reset();
  clock_.advance(5s);
  // Drops the error logged at open, leaving what the retry logs.
  lines_.clear();
  // The new write is saved and reported as such even though the held ones before it are given up.
  EXPECT_TRUE(store.setInt("Level", 2));
  EXPECT_EQ(count(LogLevel::Warn), 1) << allLines();
  EXPECT_EQ(store.getInt("MaxLevelSolved"), 12) << "the newer value in the file wins";
  // GEMS clashed with nothing, but saving part of the held changes could split what belongs
  // together.
  EXPECT_FALSE(store.hasKey("GEMS")) << "held changes are dropped whole";

  PreferenceStore reopened(dbPath());
  EXPECT_EQ(reopened.getInt("MaxLevelSolved"), 12);
  EXPECT_FALSE(reopened.hasKey("GEMS"));
  EXPECT_EQ(reopened.getInt("Level"), 2);
}

TEST_F(OpenFaultTest, ReadOnlyFolderIsReadAndNothingIsCreatedInIt) {
  // A clean file, and one a crash left with its WAL (with and without the -shm).
  struct Layout {
    const char* name;
    bool crashed;
    bool keepShm;
  };
  // The order matters: each layout starts from the file the one before left, and only the first
  // expects the value SetUp stored.
  for (const Layout& layout : {Layout{"closed cleanly", false, false}, Layout{"crashed with -wal and -shm", true, true},
                               Layout{"crashed, -shm lost", true, false}}) {
    SCOPED_TRACE(layout.name);
    // Each crash writes its own value, so that a stale read of the file alone shows.
    const std::string crashList = std::string("1;2;3;4; ") + layout.name;
    if (layout.crashed) {
      // The kill comes before the store can close, so the write stays in the WAL and is not moved
      // into the main file. The return only gives the lambda its type.
      storage_test::inChild([&] {
        PreferenceStore store(dbPath());
        store.setString("LevelSolved", crashList);
        raise(SIGKILL);
        return std::string();
      });
      ASSERT_TRUE(fs::exists(fs::path(dbPath()) += "-wal"));
      // The -shm is an index that SQLite can rebuild from the WAL, but in a read-only folder it
      // cannot create the file for it.
      if (!layout.keepShm) fs::remove(fs::path(dbPath()) += "-shm");
    }
    const std::string expectedList = layout.crashed ? crashList : "1;2;3;";
    const std::set<std::string> names = storage_test::namesIn(dir_);
    const std::string report = inReadOnlyFolder([&](storage_test::Checks& c) {
      PreferenceStore store(dbPath(), options());
      c.expect(store.health() == StoreHealth::ReadOnly,
               std::string("health ") + engine::storeHealthName(store.health()) + ": " + store.openOutcome().reason);
      c.expect(store.getInt("MaxLevelSolved") == 7, "reads the stored value");
      c.expect(store.getString("LevelSolved") == expectedList,
               "reads what the WAL holds: " + store.getString("LevelSolved"));
      c.expect(!store.setInt("GEMS", 3), "a write reports failure");
      clock_.advance(5s);
      // The interval has passed, so the file really is tried again.
      c.expect(!store.setInt("GEMS", 4), "a retry in a read-only folder still fails");
      // The later failed write replaces the held 3.
      c.expect(store.getInt("GEMS") == 4, "held for this run");
    });
    EXPECT_EQ(report, "");
    // No -wal, -shm, journal or copy has appeared, and none that was there has gone.
    EXPECT_EQ(storage_test::namesIn(dir_), names);
    // With the folder writable again, a normal open finds the crashed write, while GEMS, held only
    // in memory, is gone.
    PreferenceStore store(dbPath());
    EXPECT_EQ(store.getString("LevelSolved"), expectedList);
    EXPECT_FALSE(store.hasKey("GEMS"));
  }
}

}  // namespace
