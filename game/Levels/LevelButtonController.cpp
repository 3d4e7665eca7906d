/*
 * Starts the level whose number the button's own label shows: awake subscribes the tap and fetches
 * the scene-loading callback, and each tap reads the label again and hands both to QuestStart::Go.
 */
#include "game/Levels/LevelButtonController.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Levels/QuestStart.h"

namespace game {

using namespace engine;

void LevelButtonController::awake() {
  loadPlayScene_ = QuestStart::LoadPlaySceneCallback(services());
  Handle<LevelButtonController> self(this);
  if (auto* button = getComponent<Button>())
    button->onClick.subscribe([self] {
      if (self) self->HandleOnClick();
    });
}

int LevelButtonController::LevelNumber() const {
  auto* text = gameObject().getComponentInChildren<Text>(true);
  if (!text) return 0;
  const std::string& s = text->text();
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The whole text must be a positive number: "12" gives 12, while "12a", "0" and "-3" give 0,
  // which HandleOnClick logs and ignores.
  return ec == std::errc() && end == s.data() + s.size() && n > 0 ? n : 0;
}

void LevelButtonController::HandleOnClick() {
  int level = LevelNumber();
  if (level <= 0) {
    logWarn("level button " + gameObject().name() + " shows no level number");
    return;
  }
  QuestStart::Go(level, loadPlayScene_);
}

}  // namespace game
