/*
 * Starts a quest level by writing the level and mode into GameManager's statics first, so that
 * they are in place before the play scene can load. The load itself is a callback, run by the
 * curtain if there is one and directly otherwise.
 */
#include "game/Levels/QuestStart.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/TransitionScreen.h"
#include "game/common/SceneNames.h"

namespace game::QuestStart {

std::function<void()> LoadPlaySceneCallback(engine::Services& services) {
  engine::SceneManager* scenes = services.scenes;
  return [scenes] {
    scenes->loadScene(kGameScene);
    // Looked up when the callback runs, since Go also runs it without a curtain.
    if (TransitionScreen* curtain = TransitionScreen::Instance())
      curtain->SetScreenStatus(TransitionScreenStatus::Close);
  };
}

void Go(int levelNumber, const std::function<void()>& loadPlayScene) {
  GameManager::levelLoaded = levelNumber;
  GameManager::gameMode = GameMode::Quest;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button);
  if (TransitionScreen* curtain = TransitionScreen::Instance()) {
    curtain->SetScreenStatus(TransitionScreenStatus::Open, loadPlayScene);
  } else {
    loadPlayScene();
  }
}

}  // namespace game::QuestStart
