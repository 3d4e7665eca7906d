#pragma once
// The names of the game's three scenes, in build order: the splash loads the next one.

namespace game {

inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kMenuScene = "FirstScene";
inline constexpr const char* kGameScene = "GameScene";

}  // namespace game
