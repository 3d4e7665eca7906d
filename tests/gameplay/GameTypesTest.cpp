/*
 * Pins down three small functions by their results: the name of a game state, which clock types
 * count, and the scale an object is created with. The expected values are written out here, apart
 * from the code under test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/common/GameTypes.h"
#include "game/common/LevelData.h"

namespace game {
namespace {

TEST(GameTypes, StateNamesAreTheMemberNames) {
  const std::pair<GameState, const char*> cases[] = {
      {GameState::Prepare, "Prepare"},         {GameState::Playing, "Playing"},
      {GameState::Paused, "Paused"},           {GameState::LevelCompleted, "LevelCompleted"},
      {GameState::PreGameOver, "PreGameOver"}, {GameState::GameOver, "GameOver"},
      {static_cast<GameState>(42), "Unknown"}};
  for (auto [state, name] : cases) EXPECT_STREQ(toString(state), name) << static_cast<int>(state);
}

TEST(LevelData, CountableClockTypes) {
  const int notCountable[] = {6, 7, 8, 13, 14, 15, 16, 17, 19, 20, 22};
  // The range goes past the listed types at both ends, so values such as -1 and 30 must count too.
  for (int v = -1; v <= 30; ++v) {
    bool expected = std::find(std::begin(notCountable), std::end(notCountable), v) == std::end(notCountable);
    EXPECT_EQ(isCountable(static_cast<ClockType>(v)), expected) << "clockType " << v;
  }
}

TEST(LevelData, CreatedScaleReadsZeroZAsOne) {
  EXPECT_EQ(createdScale({2, 3, 0}), engine::Vec3(2, 3, 1));
  EXPECT_EQ(createdScale({2, 3, 0.5f}), engine::Vec3(2, 3, 0.5f));
  // Negative zero compares equal to 0, so it becomes 1 as well.
  EXPECT_EQ(createdScale({2, 3, -0.0f}).z, 1);
}

}  // namespace
}  // namespace game
