/*
 * Two stateless helpers over level records: one splits object types into counting and
 * non-counting, the other fills in a flat stored scale.
 */
#include "game/common/LevelData.h"

namespace game {

bool isCountable(ClockType type) {
  switch (type) {
    case ClockType::HAZARD:
    case ClockType::WALL_HAZARD:
    case ClockType::STAR:
    case ClockType::MORNING_HAZARD:
    case ClockType::REFLECTWALL:
    case ClockType::BULLET_DARTS:
    case ClockType::PORTAL:
    case ClockType::GEM:
    case ClockType::LIGHTNING:
    case ClockType::DART_HAZARD:
    case ClockType::PORTAL_ASSEMBLER: return false;
    default: return true;
  }
}

engine::Vec3 createdScale(engine::Vec3 storedScale) {
  // An exact 0 is replaced: {2, 2, 0} becomes {2, 2, 1}, but z = 0.5 stays.
  if (storedScale.z == 0) storedScale.z = 1;
  return storedScale;
}

}  // namespace game
