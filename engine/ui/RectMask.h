#pragma once
// Clips its subtree to its own rect, for drawing and for the pointer: a scroll area's
// viewport carries one, so rows scrolled out of view can neither be seen nor tapped.

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
