/*
 * Flips a flag on a click while the control takes input, and updates the check graphic before
 * raising the event.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::awake() {
  Selectable::awake();
  showCheck();
}

void Toggle::showCheck() {
  if (GameObject* c = check_.get()) c->setActive(isOn_);
}

void Toggle::setIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  showCheck();
  if (notify) onValueChanged.raise(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
  if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
