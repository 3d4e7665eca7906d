/*
 * Checks that typed preference values survive storage and that misuse shows up as defaults, return
 * values and log lines. Sample values are written once per store, then a table of reads is
 * replayed against it in memory, on disk and after a reopen, so the three must agree. The other
 * tests cover overwriting and deleting, the write listener, the fallback to memory and the text
 * size limit. The fixture supplies a fresh folder and collects log lines in lines_, which the
 * tests count by level.
 */
#include "engine/storage/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "tests/storage/StorageFixture.h"

namespace {

using engine::LogLevel;
using engine::PreferenceStore;
using engine::PrefValue;
using storage_test::StorageTest;

using namespace std::string_literals;

enum class As { Int, Float, String };

struct ReadCase {
  const char* key;
  As as;
  PrefValue expected;
  bool warns;  // a wrong-type read names the key in one warning
};

// Each default differs from every sample of its type, so a read that wrongly falls back cannot
// pass for a stored value.
const int kIntDefault = -1;
const float kFloatDefault = -1.5f;
const char* const kStringDefault = "dflt";

// Must stay in step with kReads, which expects these keys and values. ASSERT_TRUE needs a void
// function and leaves only this helper, so the calling test still runs its reads after a failure.
void storeSamples(PreferenceStore& store) {
  ASSERT_TRUE(store.setInt("MaxLevelSolved", 12));
  ASSERT_TRUE(store.setInt("min", INT_MIN));
  ASSERT_TRUE(store.setInt("max", INT_MAX));
  ASSERT_TRUE(store.setFloat("volume", 0.1f));
  ASSERT_TRUE(store.setFloat("inf", -std::numeric_limits<float>::infinity()));
  ASSERT_TRUE(store.setString("LevelSolved", "1;2;3;"));
  ASSERT_TRUE(store.setString("empty", ""));
  // The s suffix keeps all 7 bytes, including the zero after the a; a plain literal would be cut
  // to one character.
  ASSERT_TRUE(store.setString("odd", "a\0b \xC3\xA9\n"s));
}

// Three groups: values read as stored, an absent key that gives the default silently, and present
// keys read as another type, which give the default and warn. An empty string is still a stored
// string, so reading it as a float warns too.
const ReadCase kReads[] = {
    {"MaxLevelSolved", As::Int, 12, false},
    {"min", As::Int, INT_MIN, false},
    {"max", As::Int, INT_MAX, false},
    {"volume", As::Float, 0.1f, false},
    {"inf", As::Float, -std::numeric_limits<float>::infinity(), false},
    {"LevelSolved", As::String, "1;2;3;"s, false},
    {"empty", As::String, ""s, false},
    {"odd", As::String, "a\0b \xC3\xA9\n"s, false},
    {"absent", As::Int, kIntDefault, false},
    {"absent", As::Float, kFloatDefault, false},
    {"absent", As::String, std::string(kStringDefault), false},
    {"MaxLevelSolved", As::String, std::string(kStringDefault), true},
    {"MaxLevelSolved", As::Float, kFloatDefault, true},
    {"volume", As::Int, kIntDefault, true},
    {"LevelSolved", As::Int, kIntDefault, true},
    {"empty", As::Float, kFloatDefault, true},
};

PrefValue read(const PreferenceStore& store, const ReadCase& c) {
  switch (c.as) {
    case As::Int: return store.getInt(c.key, kIntDefault);
    case As::Float: return store.getFloat(c.key, kFloatDefault);
    case As::String: return store.getString(c.key, kStringDefault);
  }
  // Reached only if c.as holds none of the enumerators.
  return 0;
}

class PreferenceStoreTest : public StorageTest {
 protected:
  void checkReads(const PreferenceStore& store, const char* where) {
    for (const ReadCase& c : kReads) {
      // Cleared for each row so that the count below covers this read alone.
      lines_.clear();
      // The type prints as its number: 0 for Int, 1 for Float, 2 for String.
      SCOPED_TRACE(std::string(where) + ": key " + c.key + " read as type " + std::to_string(static_cast<int>(c.as)));
      EXPECT_EQ(read(store, c), c.expected);
      EXPECT_EQ(count(LogLevel::Warn), c.warns ? 1 : 0) << allLines();
      // The count check above does not stop the test, so lines_ may be empty here and indexing it
      // would be out of range.
      if (c.warns && !lines_.empty()) {
        EXPECT_NE(lines_[0].second.find(c.key), std::string::npos) << allLines();
      }
      // A wrong-type read does not hide the key: it still counts as present.
      EXPECT_EQ(store.hasKey(c.key), std::string(c.key) != "absent");
    }
  }
};

TEST_F(PreferenceStoreTest, TypedReadsInMemoryOnDiskAndAfterReopen) {
  {
    PreferenceStore memory("");
    EXPECT_TRUE(memory.inMemory());
    storeSamples(memory);
    checkReads(memory, "memory");
  }
  {
    // The inner scope destroys this store before the file is opened again below.
    PreferenceStore disk(dbPath());
    EXPECT_FALSE(disk.inMemory());
    storeSamples(disk);
    checkReads(disk, "disk");
  }
  PreferenceStore reopened(dbPath());
  checkReads(reopened, "reopened");
  EXPECT_EQ(count(LogLevel::Error), 0) << allLines();
}

TEST_F(PreferenceStoreTest, OverwriteDeleteAndDeleteAllPersist) {
  {
    PreferenceStore store(dbPath());
    ASSERT_TRUE(store.setInt("GEMS", 5));
    ASSERT_TRUE(store.setString("GEMS", "five"));  // a later write may change the type
    ASSERT_TRUE(store.setInt("Char", 3));
    ASSERT_TRUE(store.setInt("Trail", 2));
    EXPECT_TRUE(store.deleteKey("Char"));
    // Deleting a key that was never stored also reports success.
    EXPECT_TRUE(store.deleteKey("never-there"));
    EXPECT_FALSE(store.hasKey("Char"));
    EXPECT_EQ(store.get("GEMS"), PrefValue("five"s));
    EXPECT_EQ(store.get("Char"), std::nullopt);
  }
  {
    PreferenceStore store(dbPath());
    EXPECT_EQ(store.getString("GEMS"), "five");
    EXPECT_FALSE(store.hasKey("Char"));
    EXPECT_EQ(store.getInt("Trail"), 2);
    EXPECT_TRUE(store.deleteAll());
  }
  // A third open shows that deleteAll reached the file, not just the store that ran it.
  PreferenceStore store(dbPath());
  EXPECT_FALSE(store.hasKey("GEMS"));
  EXPECT_FALSE(store.hasKey("Trail"));
}

TEST_F(PreferenceStoreTest, ListenerHearsEachCommittedWriteAsWritten) {
  PreferenceStore store(dbPath());
  std::vector<std::pair<std::string, PrefValue>> heard;
  store.setWriteListener([&](std::string_view key, const PrefValue& value) {
    heard.emplace_back(std::string(key), value);
    // A listener may read the store it listens to.
    EXPECT_EQ(store.get(key), value);
  });
  store.setInt("MaxLevelSolved", 4);
  store.setFloat("MusicVolume", 0.25f);
  store.setString("LevelSolved", "1;");
  store.deleteKey("LevelSolved");
  // Four calls, three entries: the delete is not reported. Comparing whole vectors also fixes the
  // order.
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"MaxLevelSolved", 4}, {"MusicVolume", 0.25f}, {"LevelSolved", "1;"s}};
  EXPECT_EQ(heard, expected);
}

TEST_F(PreferenceStoreTest, UnusableFolderFallsBackToMemoryWithOneLine) {
  // A regular file where the folder should be: nothing can be created below it.
  std::ofstream(dir_ / "blocker") << "x";
  PreferenceStore store(dir_ / "blocker" / "prefs.db");
  EXPECT_TRUE(store.inMemory());
  EXPECT_EQ(store.health(), engine::StoreHealth::InMemory);
  // Counted before the write below, so the one error comes from opening.
  EXPECT_EQ(count(LogLevel::Error), 1) << allLines();
  // Kept for this run, but not acknowledged: it will be lost.
  EXPECT_FALSE(store.setInt("GEMS", 7));
  EXPECT_EQ(store.getInt("GEMS"), 7);
}

// The counterpart of the fallback test: an empty path asks for memory, so the same setInt returns
// true here and false there.
TEST_F(PreferenceStoreTest, MemoryStoreAskedForIsHealthyAndAcknowledges) {
  PreferenceStore store("");
  EXPECT_EQ(store.health(), engine::StoreHealth::Ok);
  EXPECT_EQ(store.openOutcome().reason, "");
  EXPECT_TRUE(store.setInt("GEMS", 7));
  EXPECT_EQ(store.rows().size(), 1u);
}

// A text read back past its limit is the default and one warning; the row stays as stored.
TEST_F(PreferenceStoreTest, TextValuesPastTheLimitReadAsTheDefault) {
  // The limit is inclusive: a text of exactly kMaxTextValueBytes is returned, one byte more is
  // not. The last size is 8 MiB.
  struct Case {
    std::size_t size;
    bool used;
  } cases[] = {{0, true},
               {engine::kMaxTextValueBytes - 1, true},
               {engine::kMaxTextValueBytes, true},
               {engine::kMaxTextValueBytes + 1, false},
               {8u << 20, false}};
  PreferenceStore disk(dbPath());
  for (const Case& c : cases) {
    const std::string stored(c.size, 'a');
    ASSERT_TRUE(disk.setString("LevelSolved", stored));
    // Log lines are not cleared in this loop, so each size is measured against the count so far: 0
    // before the first oversized text, 1 before the second.
    const std::size_t warnings = count(LogLevel::Warn);
    EXPECT_EQ(disk.getString("LevelSolved", "1;"), c.used ? stored : std::string("1;")) << c.size;
    EXPECT_EQ(count(LogLevel::Warn), warnings + (c.used ? 0 : 1)) << c.size << "\n" << allLines();
    // Reading the row with get skips the limit and shows the full text is still there.
    auto row = disk.get("LevelSolved");
    ASSERT_TRUE(row) << c.size;
    EXPECT_EQ(std::get<std::string>(*row).size(), c.size);
  }
}

}  // namespace
