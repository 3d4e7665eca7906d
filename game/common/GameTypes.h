#pragma once
// The enumerations shared by the play scene, the menu and the tools. Their values are
// part of the stored data and the trace output, so they never change.

#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
  Prepare = 0,
  Playing = 1,
  Paused = 2,
  LevelCompleted = 3,
  PreGameOver = 4,
  GameOver = 5,
};

enum class GameMode : std::int32_t { Quest = 0, Endless = 1 };

enum class GameRewardType : std::int32_t { OnlyCoin = 0, Gem = 1 };

enum class GameEnvironment : std::int32_t { PLAY = 0, LEVEL_EDITOR = 1 };

// The member's name ("Playing"), as the trace prints it; "Unknown" for other values.
constexpr const char* toString(GameState state) {
  switch (state) {
    case GameState::Prepare: return "Prepare";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::LevelCompleted: return "LevelCompleted";
    case GameState::PreGameOver: return "PreGameOver";
    case GameState::GameOver: return "GameOver";
  }
  return "Unknown";
}

}  // namespace game
