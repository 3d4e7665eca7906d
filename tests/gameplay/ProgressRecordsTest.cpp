/*
 * Checks how level progress is kept as text in a preference store: a list holds level numbers,
 * each closed by a semicolon, and solving also records the highest level under its own key. Tests
 * write through CheckAndSaveLevel or plant raw text, then ask through the reader functions. The
 * raw text stands for damaged or odd stored data, where the answers, the rewritten text and the
 * number of warnings all matter.
 */
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "game/Gameplay/ProgressRecords.h"
#include "tests/core/LogCapture.h"

namespace game {
namespace {

namespace pr = ProgressRecords;

class ProgressRecordsTest : public ::testing::Test {
 protected:
  engine::PreferenceStore prefs{""};  // in memory
};

using Reader = bool (*)(const engine::PreferenceStore&, int);
// Pairs a list's key with the function that reads it, so that tests can cross writers with
// readers.
const std::pair<std::string_view, Reader> kReaders[] = {
    {pr::LEVEL_SOLVED, pr::IsTheLevelSolved},
    {pr::LEVEL_HAS_STAR, pr::IsTheLevelHasStar},
    {pr::LEVEL_STAR_COLLECTED, pr::LevelStarCollected},
    {pr::LEVEL_STAR_BY_BULLETTIME, pr::BulletTimeStar},
};

TEST_F(ProgressRecordsTest, FreshInstallKnowsNothing) {
  for (auto [key, reader] : kReaders)
    for (int level : {0, 1, 2, 25}) EXPECT_FALSE(reader(prefs, level)) << key << " " << level;
  // A missing number reads as 0, so this alone can't tell an absent maximum from a stored 0; the
  // hasKey check can.
  EXPECT_EQ(prefs.getInt(pr::MAX_LEVEL_SOLVED), 0);
  EXPECT_FALSE(prefs.hasKey(pr::MAX_LEVEL_SOLVED));
}

TEST_F(ProgressRecordsTest, EachReaderReadsItsOwnList) {
  for (auto [key, reader] : kReaders) {
    // Without this, level 4 would still stand in the previous key's list and its reader would
    // answer true.
    prefs.deleteAll();
    pr::CheckAndSaveLevel(prefs, key, 4);
    for (auto [otherKey, otherReader] : kReaders)
      EXPECT_EQ(otherReader(prefs, 4), otherKey == key) << "wrote " << key << ", read " << otherKey;
    EXPECT_EQ(prefs.hasKey(pr::MAX_LEVEL_SOLVED), key == pr::LEVEL_SOLVED) << key;
  }
}

TEST_F(ProgressRecordsTest, SolvingAddsInOrderEarnedAndKeepsTheHighest) {
  struct Step {
    int level;
    const char* text;
    int max;
  };
  // Levels are appended as earned, not sorted, and a repeat adds nothing. In the last run "1;"
  // occurs inside "11;", so a plain text search would wrongly take level 1 as listed.
  const std::vector<std::vector<Step>> runs = {
      {{3, "3;", 3}, {1, "3;1;", 3}},
      {{1, "1;", 1}},
      {{2, "2;", 2}, {2, "2;", 2}, {5, "2;5;", 5}},
      {{11, "11;", 11}, {1, "11;1;", 11}},
  };
  for (const auto& run : runs) {
    prefs.deleteAll();
    for (const Step& s : run) {
      pr::CheckAndSaveLevel(prefs, pr::LEVEL_SOLVED, s.level);
      EXPECT_EQ(prefs.getString(pr::LEVEL_SOLVED), s.text) << "after " << s.level;
      EXPECT_EQ(prefs.getInt(pr::MAX_LEVEL_SOLVED), s.max) << "after " << s.level;
      EXPECT_TRUE(pr::IsTheLevelSolved(prefs, s.level));
    }
  }
}

TEST_F(ProgressRecordsTest, MembershipComparesWholeEntries) {
  struct Case {
    const char* text;
    int level;
    bool listed;
    bool warns;
  };
  // An entry counts once its semicolon is there: "3;4" doesn't list 4, and that open tail isn't
  // warned about. An empty piece is not level 0, and a number too large for int is skipped with a
  // warning while the 7 after it is still found.
  const Case cases[] = {
      {"", 1, false, false},
      {"11;", 1, false, false},
      {"11;", 11, true, false},
      {"1;11;", 1, true, false},
      {"21;12;", 2, false, false},
      {"3", 3, false, false},
      {"3;4", 4, false, false},
      {";", 0, false, true},
      {"x;2;", 2, true, true},
      {"2;;", 2, true, true},
      {"99999999999;7;", 7, true, true},
      {"-1;", -1, true, false},
  };
  for (const Case& c : cases) {
    prefs.setString(pr::LEVEL_HAS_STAR, c.text);
    engine::testing::LogCapture log;
    EXPECT_EQ(pr::IsTheLevelHasStar(prefs, c.level), c.listed) << '"' << c.text << "\" " << c.level;
    EXPECT_EQ(log.count({"warn", "LevelHasStar"}), c.warns ? 1 : 0) << '"' << c.text << '"';
  }
}

TEST_F(ProgressRecordsTest, DamagedListsStayReadable) {
  struct Case {
    const char* stored;
    int level;
    const char* text;
    int max;
  };
  const Case cases[] = {
      {"a;7;", 2, "a;7;2;", 7},  // bad piece skipped, not counted
      {"3", 1, "3;1;", 3},       // an unclosed entry is closed first, never glued to
      {"40;x", 40, "40;x", 40},  // already listed; the trailing piece is never read
  };
  // The store is not cleared between cases. The maximum goes from 7 to 3 in the second one, so it
  // must come from the list itself and not from the larger of the old maximum and the new level.
  for (const Case& c : cases) {
    prefs.setString(pr::LEVEL_SOLVED, c.stored);
    engine::testing::LogCapture log;
    pr::CheckAndSaveLevel(prefs, pr::LEVEL_SOLVED, c.level);
    EXPECT_EQ(prefs.getString(pr::LEVEL_SOLVED), c.text) << c.stored;
    EXPECT_EQ(prefs.getInt(pr::MAX_LEVEL_SOLVED), c.max) << c.stored;
  }
}

}  // namespace
// The level lists ask about every level: a damaged list says so once, not once a question.
TEST_F(ProgressRecordsTest, DamagedListIsReportedOncePerText) {
  engine::testing::LogCapture log;
  // Two bad pieces, "x" and the empty one, asked about 25 times must still give a single warning.
  prefs.setString(pr::LEVEL_HAS_STAR, "1;x;;-3;");
  for (int level = 1; level <= 25; ++level) (void)pr::IsTheLevelHasStar(prefs, level);
  EXPECT_EQ(log.warnings.size(), 1u);
  prefs.setString(pr::LEVEL_HAS_STAR, "1;y;");
  for (int level = 1; level <= 25; ++level) (void)pr::IsTheLevelHasStar(prefs, level);
  EXPECT_EQ(log.warnings.size(), 2u) << "another damaged text is news";
}

}  // namespace game
