#pragma once
// The yes/no confirm dialog as every scene builds it: a dimming backdrop named `name`, a
// panel with an icon, the question and the two buttons. Hidden until opened.

#include "engine/ui/RectTransform.h"
#include "game/Screens/GemWarningController.h"

namespace game::scenes {

GemWarningController& buildConfirmDialog(engine::RectTransform& parent, const char* name, const char* acceptIcon);

}  // namespace game::scenes
