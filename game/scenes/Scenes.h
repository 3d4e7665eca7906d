#pragma once
// The game's scenes, registered by name in build order.

namespace engine {
class SceneManager;
class Scene;
}  // namespace engine

namespace game::scenes {

inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kMenuScene = "FirstScene";
inline constexpr const char* kGameScene = "GameScene";

void registerAll(engine::SceneManager& scenes);
void buildSplashScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildGameScene(engine::Scene& scene);

}  // namespace game::scenes
