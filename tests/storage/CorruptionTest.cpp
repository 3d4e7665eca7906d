// Only a file SQLite reports as damaged is moved aside: what can still be read of it goes
// into a fresh store at the same path (digests included), the damaged bytes stay beside it,
// and the game starts with one error line. A sound file of an unknown layout is left alone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "tests/storage/FaultVfs.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::StoreHealth;
using engine::VerifiedPreferenceStore;
using storage_test::readAll;

constexpr int kRows = 300;
const std::vector<unsigned char> kKey(32, 0x5a);

std::string keyOf(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "row%03d", i);
  return name;
}
std::string valueOf(const std::string& key) { return key + std::string(200, 'x'); }

void writeGarbage(const fs::path& file) {
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Signed rows over many pages; closing the last connection checkpoints the WAL into the file.
void writeRows(const fs::path& file) {
  PreferenceStore store(file);
  VerifiedPreferenceStore verified(store, kKey);
  for (int i = 0; i < kRows; ++i) verified.setString(keyOf(i), valueOf(keyOf(i)));
}

// A real database cut in the middle of its b-tree.
void writeTruncated(const fs::path& file) {
  writeRows(file);
  fs::resize_file(file, fs::file_size(file) / 2);
}

// One page in the middle overwritten: rows on both sides of it can still be read.
void writeBadMiddlePage(const fs::path& file) {
  writeRows(file);
  const uintmax_t pages = fs::file_size(file) / 4096;
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
  std::mt19937 random(11);
  for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(random()));
}

// A sound database of another shape.
void writeForeignTable(const fs::path& file) {
  storage_test::rawSql(file, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x')");
}

// What SQLite can still read: nothing of garbage; of a cut file, what its surviving
// interior pages still lead to (often nothing: the new interior pages of a growing tree
// sit at its end); of one bad page, the rows on both sides of it.
enum class Kept { Nothing, Some, BothEnds };

struct Damage {
  const char* name;
  void (*make)(const fs::path&);
  Kept kept;
};

const Damage kDamages[] = {
    {"garbage bytes", writeGarbage, Kept::Nothing},
    {"truncated database", writeTruncated, Kept::Some},
    {"overwritten middle page", writeBadMiddlePage, Kept::BothEnds},
};

class CorruptionTest : public storage_test::StorageTest {
 protected:
  fs::path aside(int n = 1) const { return fs::path(dbPath()) += ".corrupt-" + std::to_string(n); }

  // Every row kept is a row as written, its digest intact.
  void expectRescuedRowsIntact(PreferenceStore& store) {
    VerifiedPreferenceStore verified(store, kKey);
    const engine::DigestAudit audit = verified.audit();
    EXPECT_TRUE(audit.failing.empty()) << audit.failing.size() << " rows lost their digest, first " << audit.failing[0];
    EXPECT_TRUE(audit.unsignedKeys.empty());
    for (const engine::PrefRow& row : store.rows())
      EXPECT_EQ(row.value, engine::PrefValue(valueOf(row.key))) << row.key;
  }
};

TEST_F(CorruptionTest, DamagedFileIsMovedAsideOnceAndWhatCanBeReadIsKept) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TearDown();
    SetUp();
    damage.make(dbPath());
    const std::string damagedBytes = readAll(dbPath());
    lines_.clear();
    size_t kept = 0;
    {
      PreferenceStore store(dbPath());
      EXPECT_FALSE(store.inMemory());
      EXPECT_EQ(store.health(), StoreHealth::Repaired);
      EXPECT_EQ(store.openOutcome().health, StoreHealth::Repaired);
      EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
      EXPECT_EQ(lines_.size(), 1u) << allLines();
      EXPECT_TRUE(readAll(aside()) == damagedBytes) << "the file moved aside was changed";
      EXPECT_NE(lines_.at(0).second.find(aside().string()), std::string::npos) << allLines();
      EXPECT_NE(store.openOutcome().reason.find(aside().string()), std::string::npos);

      kept = store.rows().size();
      EXPECT_LT(kept, static_cast<size_t>(kRows));
      if (damage.kept == Kept::Nothing) {
        EXPECT_EQ(kept, 0u);
      }
      if (damage.kept == Kept::BothEnds) {
        EXPECT_TRUE(store.hasKey(keyOf(0)));
        EXPECT_TRUE(store.hasKey(keyOf(kRows - 1)));
      }
      expectRescuedRowsIntact(store);
      EXPECT_TRUE(store.setInt("MaxLevelSolved", 3));
    }
    PreferenceStore reopened(dbPath());
    EXPECT_EQ(reopened.health(), StoreHealth::Ok);
    EXPECT_EQ(reopened.getInt("MaxLevelSolved"), 3);
    EXPECT_EQ(reopened.rows().size(), kept + 1);
    EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
  }
}

TEST_F(CorruptionTest, LaterDamageTakesTheNextFreeName) {
  for (int n = 1; n <= 2; ++n) {
    writeGarbage(dbPath());
    PreferenceStore store(dbPath());
    EXPECT_TRUE(fs::exists(aside(n)));
  }
  EXPECT_EQ(count(LogLevel::Error), 2) << allLines();
}

TEST_F(CorruptionTest, SoundFileOfAnotherLayoutIsLeftWhereItIs) {
  writeForeignTable(dbPath());
  const std::string bytes = readAll(dbPath());
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    lines_.clear();
    {
      PreferenceStore store(dbPath());
      EXPECT_EQ(store.health(), StoreHealth::InMemory);
      EXPECT_NE(store.openOutcome().reason.find("unexpected layout"), std::string::npos) << store.openOutcome().reason;
      EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
      EXPECT_FALSE(store.setInt("GEMS", 4));
      EXPECT_EQ(store.getInt("GEMS"), 4);  // held for this run
    }
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_TRUE(readAll(dbPath()) == bytes) << "the file was changed";
  }
}

TEST_F(CorruptionTest, DamagedFileStaysInPlaceWhenNoFreshFileCanBeStarted) {
  writeBadMiddlePage(dbPath());
  const std::string damagedBytes = readAll(dbPath());
  {
    storage_test::ArmedFaults full({.failAt = 1, .sticky = true, .writeError = SQLITE_FULL});
    PreferenceStore store(dbPath(), storage_test::throughVfs(storage_test::FaultVfs::name()));
    EXPECT_EQ(store.health(), StoreHealth::InMemory);
    EXPECT_GT(store.rows().size(), 0u) << "the rows that could be read are there for this run";
    expectRescuedRowsIntact(store);
    EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
  }
  EXPECT_TRUE(readAll(dbPath()) == damagedBytes) << "the damaged file is back in place";
  EXPECT_FALSE(fs::exists(aside()));
  // Once the disk has room the next start repairs it.
  PreferenceStore store(dbPath());
  EXPECT_EQ(store.health(), StoreHealth::Repaired);
  EXPECT_GT(store.rows().size(), 0u);
}

TEST_F(CorruptionTest, DamagedFileInReadOnlyFolderIsReadButNeitherMovedNorChanged) {
  writeBadMiddlePage(dbPath());
  const std::string damagedBytes = readAll(dbPath());
  const std::set<std::string> names = storage_test::namesIn(dir_);
  const std::string report = inReadOnlyFolder([&](storage_test::Checks& c) {
    PreferenceStore store(dbPath());
    c.expect(store.health() == StoreHealth::InMemory,
             std::string("health ") + engine::storeHealthName(store.health()) + ": " + store.openOutcome().reason);
    c.expect(!store.rows().empty(), "the rows that could be read are there for this run");
    c.expect(VerifiedPreferenceStore(store, kKey).audit().failing.empty(), "rescued rows keep their digests");
  });
  EXPECT_EQ(report, "");
  EXPECT_EQ(storage_test::namesIn(dir_), names);
  EXPECT_TRUE(readAll(dbPath()) == damagedBytes);
}

}  // namespace
