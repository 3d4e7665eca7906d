/*
 * Links a button to the store controller: a tap hands this object to OpenStore, and the open and
 * close animations are separate calls that do nothing when the state is missing.
 */
#include "game/Economy/UIButtonPageEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAnimation.h"
#include "game/Economy/UIStoreController.h"

namespace game {

using namespace engine;

void UIButtonPageEnabler::awake() {
  // A button assigned beforehand is kept; otherwise one on the same object is used.
  if (!interactionButton) interactionButton = gameObject().getComponent<Button>();
  if (Button* b = interactionButton.get()) b->onClick.subscribe([this] { OnButtonTap(); });
}

void UIButtonPageEnabler::OnButtonTap() {
  if (UIStoreController* s = store.get()) s->OpenStore(*this);
}

void UIButtonPageEnabler::DoOpenAnimation() {
  if (auto* anim = gameObject().getComponent<UiAnimation>(); anim && anim->hasState("Open")) anim->play("Open");
}

void UIButtonPageEnabler::DoCloseAnimation() {
  if (auto* anim = gameObject().getComponent<UiAnimation>(); anim && anim->hasState("Close")) anim->play("Close");
}

}  // namespace game
