#pragma once
// How a tap on a level of the menu starts it: the next attempt's level and Quest mode, the
// button sound, and the move to the play scene behind the curtain. Shared by the island's
// level list, the paged grid and the decorated items, so they all leave the menu alike.

#include <functional>

namespace engine {
struct Services;
}

namespace game::QuestStart {

// The curtain's callback: loads the play scene and uncovers it. Make it once and reuse it.
std::function<void()> LoadPlaySceneCallback(engine::Services& services);
// levelLoaded = levelNumber (1-based), gameMode = Quest; rewardType is the caller's to set.
void Go(int levelNumber, const std::function<void()>& loadPlayScene);

}  // namespace game::QuestStart
