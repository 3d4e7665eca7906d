#pragma once
// The records of the level file: one LevelData per level, one ClockData per placed object.
// Plain values; the JSON keys are exactly the field names (see LevelFile.h for the reader).

#include <cstdint>
#include <vector>

#include "engine/core/Quat.h"

namespace game {

// The kind of a placed object. Stored as an integer; values outside this list are kept
// as they are and behave like NORMAL.
enum class ClockType : std::int32_t {
  NORMAL = 0,
  BIG_BULLET = 1,
  FILL_GRID = 2,
  SPEED_UP = 3,
  SPEED_DOWN = 4,
  WALL = 5,
  HAZARD = 6,
  WALL_HAZARD = 7,
  STAR = 8,
  CHANGEDIR180 = 9,
  CHANGEDIR90 = 10,
  RANDOMDIRECTION = 11,
  NINETYBACK = 12,
  MORNING_HAZARD = 13,
  REFLECTWALL = 14,
  BULLET_DARTS = 15,
  PORTAL = 16,
  GEM = 17,
  SAW = 18,
  LIGHTNING = 19,
  DART_HAZARD = 20,
  DRAGGABLE = 21,
  PORTAL_ASSEMBLER = 22,
};

enum class ArrowRotatingDirection : std::int32_t { CLOCKWISE = 0, COUNTER_CLOCKWISE = 1 };

// True when a live clock of this type counts toward solving the level. Hazards, walls,
// pick-ups, portals and darts do not; every unlisted value does.
bool isCountable(ClockType type);

// One portal of a portal pair.
struct PortalData {
  engine::Quat rotation;
  engine::Vec2 position;  // z is always 0
  engine::Vec3 scale{0, 0, 0};
};

// One placed object: a clock, a hazard, a pick-up or a portal pair.
struct ClockData {
  // Identity when the record has none: an all-zero quaternion is no rotation at all.
  engine::Quat rotation;
  bool isShootingClock = false;
  ClockType clockType = ClockType::NORMAL;
  // The stored key is spelt "arrowRoratingDirection".
  ArrowRotatingDirection arrowRoratingDirection = ArrowRotatingDirection::CLOCKWISE;
  engine::Vec3 movementVector{0, 0, 0};
  float movementVelocity = 0;
  float waitTime = 0;  // seconds
  float arrowRotatingSpeed = 0;
  engine::Vec2 position;            // world units; z is always 0
  engine::Vec3 scale{0, 0, 0};      // as stored; see createdScale()
  std::vector<PortalData> portals;  // PORTAL_ASSEMBLER: [0] red, [1] blue
};

// The scale an object is created with: a stored z of exactly 0 reads as 1.
engine::Vec3 createdScale(engine::Vec3 storedScale);

// One level.
struct LevelData {
  std::int32_t levelNumber = 0;  // from 1; the key of the lookup
  float getStarTime = 0;         // seconds of the time-star countdown
  std::int32_t bulletTimeShoots = 6;
  std::vector<ClockData> listClockData;  // in creation order
};

}  // namespace game
