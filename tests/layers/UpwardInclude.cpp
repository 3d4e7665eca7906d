// Built only by the test beside it, which expects this to fail: the core links no other
// layer, so the canvas toolkit's headers are not on its include path.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
