// A write returns true only when it reached the file. A store standing in for a file it
// cannot write, a full disk, or a store opened for reading report every kind of write as
// failed and tell the listener nothing, so no caller grants what would be lost.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/FaultVfs.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::PrefValue;
using engine::StoreHealth;
using engine::StoreOptions;
using storage_test::ArmedFaults;
using storage_test::FaultPlan;
using storage_test::FaultVfs;

// Members are destroyed in reverse order, so the store closes while its fault is still in force.
// Swapping them would lift the fault before the store has closed.
struct Held {
  std::shared_ptr<void> keep;  // what keeps the fault going
  std::unique_ptr<PreferenceStore> store;
};

// One way of being unable to write. open is a plain function pointer, so the lambdas in the table
// cannot capture and get the folder as an argument; health is what the store must report right
// after opening.
struct Degraded {
  const char* name;
  Held (*open)(const fs::path& dir);
  StoreHealth health;
};

StoreOptions quick() {
  StoreOptions o;
  o.busyTimeoutMs = 20;
  o.clock = [] { return std::chrono::steady_clock::time_point{}; };  // never time to retry
  return o;
}

// Holds the database's write lock from a second connection. BEGIN IMMEDIATE takes the lock at once
// but still lets others read, and closing the connection in the deleter rolls the transaction back
// and frees it.
std::shared_ptr<void> lockedBy(const fs::path& db) {
  sqlite3* other = nullptr;
  sqlite3_open(db.c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  return std::shared_ptr<void>(other, [](void* p) { sqlite3_close(static_cast<sqlite3*>(p)); });
}

const Degraded kDegraded[] = {
    {"locked at open",
     [](const fs::path& dir) {
       Held h;
       // Locked before the store opens, so it finds a file it can read but not write.
       h.keep = lockedBy(dir / "prefs.db");
       h.store = std::make_unique<PreferenceStore>(dir / "prefs.db", quick());
       return h;
     },
     StoreHealth::ReadOnly},
    {"disk cannot be read",
     [](const fs::path& dir) {
       Held h;
       h.keep = std::make_shared<ArmedFaults>(FaultPlan{.failReads = true});
       StoreOptions o = quick();
       o.vfs = FaultVfs::name();
       h.store = std::make_unique<PreferenceStore>(dir / "prefs.db", o);
       return h;
     },
     StoreHealth::InMemory},
    {"folder cannot be made",
     [](const fs::path& dir) {
       // A regular file stands where a folder is needed, so creating the parent folder fails.
       std::ofstream(dir / "blocker") << "x";
       Held h;
       h.store = std::make_unique<PreferenceStore>(dir / "blocker" / "prefs.db", quick());
       return h;
     },
     StoreHealth::InMemory},
    {"disk full",
     [](const fs::path& dir) {
       Held h;
       StoreOptions o = quick();
       o.vfs = FaultVfs::name();
       h.store = std::make_unique<PreferenceStore>(dir / "prefs.db", o);
       // Armed after the store has opened, unlike the read fault above: the health stays Ok and
       // the failure shows up first at a write.
       h.keep = std::make_shared<ArmedFaults>(FaultPlan{.failAt = 1, .sticky = true, .writeError = SQLITE_FULL});
       return h;
     },
     StoreHealth::Ok},
    {"opened for reading only",
     [](const fs::path& dir) {
       Held h;
       StoreOptions o = quick();
       o.readOnly = true;
       h.store = std::make_unique<PreferenceStore>(dir / "prefs.db", o);
       return h;
     },
     StoreHealth::Ok},
};

class WriteFailureTest : public storage_test::StorageTest {
 protected:
  // Puts a value in the file while writing still works. It gives deleteKey() and deleteAll()
  // something they could wrongly remove, and lets the file exist before a case opens it for
  // reading.
  void SetUp() override {
    StorageTest::SetUp();
    PreferenceStore store(dbPath());
    ASSERT_TRUE(store.setInt("MaxLevelSolved", 7));
  }
};

TEST_F(WriteFailureTest, EveryKindOfWriteReportsFailureAndIsNeverTold) {
  const std::vector<unsigned char> digest(32, 1);
  for (const Degraded& d : kDegraded) {
    SCOPED_TRACE(d.name);
    int told = 0;
    {
      Held held = d.open(dir_);
      PreferenceStore& store = *held.store;
      EXPECT_EQ(store.health(), d.health) << store.openOutcome().reason;
      store.setWriteListener([&](std::string_view, const PrefValue&) { ++told; });
      engine::VerifiedPreferenceStore verified(store, std::vector<unsigned char>(32, 0x5a));
      EXPECT_FALSE(store.setInt("GEMS", 100));
      EXPECT_FALSE(store.setFloat("MusicVolume", 0.5f));
      EXPECT_FALSE(store.setString("LevelSolved", "1;"));
      EXPECT_FALSE(store.set("Char", 3));
      EXPECT_FALSE(store.setWithDigest("Trail", 2, digest));
      EXPECT_FALSE(verified.setInt("Char_4", 1));
      EXPECT_FALSE(store.deleteKey("MaxLevelSolved"));
      // Whether the transaction cannot begin or its body gives up at the first failing write, the
      // caller sees false.
      EXPECT_FALSE(store.transaction([&] { return store.setInt("Bought", 1) && verified.setInt("GEMS", 0); }));
      EXPECT_FALSE(verified.transaction([&] { return verified.setInt("Bought", 2); }));
      EXPECT_FALSE(store.deleteAll());
      EXPECT_EQ(told, 0);
    }
    // The fault went away with held, so a fresh store shows what is really on file: the 7 from
    // SetUp and none of the refused keys.
    PreferenceStore store(dbPath());
    EXPECT_EQ(store.getInt("MaxLevelSolved"), 7);
    for (const char* key : {"GEMS", "MusicVolume", "LevelSolved", "Char", "Trail", "Char_4", "Bought"})
      EXPECT_FALSE(store.hasKey(key)) << key;
  }
}

TEST_F(WriteFailureTest, FullDiskFailsWithOneLineAndWritesAgainOnceThereIsRoom) {
  StoreOptions o = quick();
  o.vfs = FaultVfs::name();
  PreferenceStore store(dbPath(), o);
  std::vector<std::string> told;
  store.setWriteListener([&](std::string_view key, const PrefValue&) { told.emplace_back(key); });
  {
    ArmedFaults full(FaultPlan{.failAt = 1, .sticky = true, .writeError = SQLITE_FULL});
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.setInt("GEMS", i));
    EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
    EXPECT_NE(allLines().find("full"), std::string::npos) << allLines();
    EXPECT_EQ(store.getInt("GEMS", -1), -1) << "a failed write is not kept";
  }
  // The same store object recovers without being reopened. Its clock stands still, so the recovery
  // cannot depend on time having passed.
  EXPECT_TRUE(store.setInt("GEMS", 9));
  EXPECT_EQ(told, std::vector<std::string>{"GEMS"});
  // A second store reads the file, which shows the 9 was not merely held in memory.
  PreferenceStore reopened(dbPath());
  EXPECT_EQ(reopened.getInt("GEMS"), 9);
}

}  // namespace
