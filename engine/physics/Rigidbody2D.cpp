/*
 * Reports to the physics world, if one is registered, that this object's rigidbody changed,
 * identically on enabling and on disabling.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody2D::onEnable() {
  if (PhysicsWorld* w = services().physics) w->rigidbodyChanged(gameObject());
}

void Rigidbody2D::onDisable() {
  if (PhysicsWorld* w = services().physics) w->rigidbodyChanged(gameObject());
}

}  // namespace engine
