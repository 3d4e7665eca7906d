// A database that cannot be used is moved aside with one error line and the game starts
// with a fresh, working store at the same path.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::PreferenceStore;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeGarbage(const fs::path& file) {
  std::mt19937 random(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A real database of many pages, cut in the middle of its b-tree.
void writeTruncated(const fs::path& file) {
  {
    PreferenceStore store(file);
    for (int i = 0; i < 300; ++i) store.setString("list" + std::to_string(i), std::string(200, 'x'));
  }  // closing the last connection checkpoints the WAL into the file
  fs::resize_file(file, fs::file_size(file) / 2);
}

// A sound database of another shape: unusable to us all the same.
void writeForeignTable(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT); INSERT INTO prefs VALUES('x')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct Damage {
  const char* name;
  void (*make)(const fs::path&);
};

const Damage kDamages[] = {
    {"garbage bytes", writeGarbage},
    {"truncated database", writeTruncated},
    {"table of another shape", writeForeignTable},
};

class CorruptionTest : public storage_test::StorageTest {};

TEST_F(CorruptionTest, DamagedFileIsMovedAsideOnceAndStoreWorks) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    TearDown();
    SetUp();
    damage.make(dbPath());
    const std::string damagedBytes = readAll(dbPath());
    lines_.clear();
    {
      PreferenceStore store(dbPath());
      EXPECT_FALSE(store.inMemory());
      EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
      EXPECT_EQ(lines_.size(), 1u) << allLines();
      const fs::path aside = fs::path(dbPath()) += ".corrupt-1";
      EXPECT_TRUE(readAll(aside) == damagedBytes) << "the file moved aside was changed";
      EXPECT_NE(lines_.at(0).second.find(aside.string()), std::string::npos) << allLines();
      EXPECT_FALSE(store.hasKey("list0"));
      EXPECT_TRUE(store.setInt("MaxLevelSolved", 3));
    }
    PreferenceStore reopened(dbPath());
    EXPECT_EQ(reopened.getInt("MaxLevelSolved"), 3);
    EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
  }
}

TEST_F(CorruptionTest, LaterDamageTakesTheNextFreeName) {
  for (int n = 1; n <= 2; ++n) {
    writeGarbage(dbPath());
    PreferenceStore store(dbPath());
    EXPECT_TRUE(fs::exists(fs::path(dbPath()) += ".corrupt-" + std::to_string(n)));
  }
  EXPECT_EQ(count(LogLevel::Error), 2) << allLines();
}

}  // namespace
