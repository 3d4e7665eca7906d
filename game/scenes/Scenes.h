#pragma once
// The game's scenes, registered by name in build order.

#include "game/common/SceneNames.h"

namespace engine {
class SceneManager;
class Scene;
}  // namespace engine

namespace game::scenes {

using game::kGameScene;
using game::kMenuScene;
using game::kSplashScene;

void registerAll(engine::SceneManager& scenes);
void buildSplashScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildGameScene(engine::Scene& scene);

}  // namespace game::scenes
