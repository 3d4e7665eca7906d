/*
 * Draws decorations for level items from the two lists set on the component. Each call is an
 * independent draw, so the same entry can come up repeatedly; an empty list returns early because
 * there is no index to draw.
 */
#include "game/Levels/ListSubController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"

namespace game {

using engine::logError;

std::string ListSubController::GetRandomIsland() const {
  if (islandsSprites.empty()) {
    logError("level list decorations: no island pictures");
    return {};
  }
  return islandsSprites[services().random->range(0, static_cast<int>(islandsSprites.size()))];
}

engine::ObjectTemplate ListSubController::GetRandomAnimated() const {
  if (animatedObjects.empty()) {
    logError("level list decorations: no animated decorations");
    return {};
  }
  return animatedObjects[services().random->range(0, static_cast<int>(animatedObjects.size()))];
}

}  // namespace game
