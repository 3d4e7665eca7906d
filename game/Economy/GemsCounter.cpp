/*
 * Keeps a text in step with the gem balance by listening to GameManager's currency event between
 * onEnable and onDisable.
 */
#include "game/Economy/GemsCounter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/GameManager.h"

namespace game {

void GemsCounter::awake() {
  if (engine::Button* b = button.get()) b->onClick.subscribe([this] { OpenStore(); });
}

void GemsCounter::onEnable() {
  // The event reports changes only, so the current balance is fetched first; this also catches up
  // on changes made while disabled.
  OnCurrencyChangedEvent(GameManager::GetGems(services()));
  token_ = GameManager::OnCurrencyChangedEvent.subscribe([this](int ammount) { OnCurrencyChangedEvent(ammount); });
}

void GemsCounter::onDisable() {
  // Without this the event would keep calling a disabled counter.
  GameManager::OnCurrencyChangedEvent.unsubscribe(token_);
  token_ = 0;
}

void GemsCounter::OnCurrencyChangedEvent(int ammount) {
  if (engine::Text* t = gemsText.get()) t->setText(std::to_string(ammount));
}

void GemsCounter::OpenStore() {
  if (storeOpener) {
    storeOpener();
  } else {
    engine::logInfo("the store is not available in this scene");
  }
}

}  // namespace game
