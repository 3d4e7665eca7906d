#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
  if (!isActiveAndEnabled() || !isInteractable()) return false;
  if (playsClickSound_ && clickSound) clickSound();
  onClick.raise();
  return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine
