#pragma once
// The play scene's canvas: the HUD with its end panel, the bullet-time panel, the tutorial
// overlays and the confirm dialog, wired to the game manager and the bullet-time controller.

namespace engine {
class Scene;
}

namespace game {
class GameManager;
class BulletTimeController;
}  // namespace game

namespace game::scenes {

void buildPlayHud(engine::Scene& scene, GameManager& gameManager, BulletTimeController& bulletTime);

}  // namespace game::scenes
