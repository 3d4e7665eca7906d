#pragma once
// What the engine tells behaviours about contacts and the pointer. Plain values: the
// physics and input layers fill them in, so the core needs neither.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct Collision2D {
  GameObject* other = nullptr;  // transient: valid during the call only
  Vec2 normal;                  // of the first contact point, pointing away from `other`
  Vec2 point;
};

struct PointerEvent {
  Vec2 screen;      // pixels of the 1080 x 1920 reference canvas, origin top-left, y down
  Vec2 world;       // world units under the pointer
  Vec2 pressWorld;  // where the press began (drags)
  int pointerId = 0;
};

}  // namespace engine
