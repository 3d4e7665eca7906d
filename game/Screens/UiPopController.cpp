/*
 * Plays the alert sound as the notice opens and keeps the caller's action; the button is
 * subscribed once, in start, and looks the action up at each click.
 */
#include "game/Screens/UiPopController.h"

#include "engine/ui/Button.h"
#include "game/Screens/SoundManager.h"

namespace game {

void UiPopController::OnOpen(std::function<void()> accept) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->alertOpenSound);
  acceptcallback = std::move(accept);
}

void UiPopController::start() {
  engine::Button* b = acceptButton.get();
  if (!b) return;
  engine::Handle<UiPopController> self(this);
  b->onClick.subscribe([self] {
    // The action is copied first, so it may call OnOpen and replace acceptcallback while it runs.
    if (UiPopController* pop = self.get())
      if (auto action = pop->acceptcallback) action();
  });
}

}  // namespace game
