/*
 * Subscribes to both buttons once, and each press looks up whatever action OnOpen stored last, so
 * the dialog can be armed again without new subscriptions. An empty action makes the press do
 * nothing more.
 */
#include "game/Screens/GemWarningController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Screens/SoundManager.h"

namespace game {

void GemWarningController::awake() {
  if (engine::Button* accept = acceptButton.get())
    accept->onClick.subscribe([this] {
      // Copied: the action may open the dialog again with new actions.
      if (auto action = acceptcallback) action();
    });
  if (engine::Button* cancel = cancelButton.get())
    cancel->onClick.subscribe([this] {
      // Only cancel plays the click here; the accept handler leaves any sound to its action.
      if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->button);
      if (auto action = cancelCallback) action();
    });
}

void GemWarningController::SetText(const std::string& text) {
  if (engine::Text* t = bodyText.get()) t->setText(text);
}

void GemWarningController::OnOpen(std::function<void()> accept, std::function<void()> cancel) {
  acceptcallback = std::move(accept);
  cancelCallback = std::move(cancel);
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->alertOpenSound);
}

}  // namespace game
