#pragma once
// Collision layers of the game, as GameObject::layer() values. Every pair of layers meets
// unless the PhysicsWorld's matrix says otherwise.

#include <initializer_list>

#include "engine/physics/PhysicsWorld.h"

namespace engine::layers {

inline constexpr int Default = 0;
inline constexpr int Bullet = 1;
inline constexpr int Clock = 2;
inline constexpr int Pickup = 3;
inline constexpr int Wall = 4;
inline constexpr int Hazard = 5;
inline constexpr int Portal = 6;
inline constexpr int Count = 32;

// The listed layers stop meeting one another (and themselves) but each still meets `hub`:
// with the bullet as hub, clocks, pick-ups and portals only ever see the bullet.
inline void meetOnlyThrough(PhysicsWorld& world, int hub, std::initializer_list<int> spokes) {
  for (int a : spokes) {
    for (int b : spokes) world.setLayerCollision(a, b, false);
    world.setLayerCollision(a, hub, true);
  }
}

}  // namespace engine::layers
