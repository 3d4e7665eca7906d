/*
 * Turns a pointer click or a direct call into onClick, with the optional sound first, while active
 * and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Services.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return false;
  if (playsClickSound_)
    if (UiSystem* ui = services().ui) ui->playClickSound();
  onClick.raise();
  return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine
