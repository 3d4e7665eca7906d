#pragma once
// The menu's two game-services screens, "leaderboardPanel" and "achievementsPanel", built
// hidden under the menu canvas with their close buttons bound to the menu.

namespace engine {
class RectTransform;
}

namespace game {
class LevelSelectionUI;
}

namespace game::scenes {

// Sets `menu.leaderboardPanel` and `menu.achievementsPanel`.
void buildGameServicesPanels(engine::RectTransform& canvas, LevelSelectionUI& menu);

}  // namespace game::scenes
