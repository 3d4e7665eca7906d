/*
 * Puts a saw on the edge of its parent's box collider. Setup keeps the box's bounds, compares the
 * saw's position with them and snaps it to one wall, turned to match; a saw that fits no wall
 * stays put and the parent's speed is cleared.
 */
#include "game/Barrels/SawHazardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

using namespace engine;

void SawHazardController::Setup(SawhazardParentController& parent) {
  parentController = parent;
  rotationAngle = direction == SawDirection::Right ? 90.0f : -90.0f;
  Transform* up = transform().parent();
  BoxCollider2D* box = up ? up->gameObject().getComponent<BoxCollider2D>() : nullptr;
  if (!box) {
    logWarn("saw \"" + gameObject().name() + "\" has no walkable surface on its parent; left in place");
    return;
  }
  walkableSurfaceBounds = box->bounds();
  Vec3 p = transform().position();
  Vec3 lo = walkableSurfaceBounds.min(), hi = walkableSurfaceBounds.max();
  bool withinX = lo.x <= p.x && p.x <= hi.x;
  bool withinY = lo.y <= p.y && p.y <= hi.y;
  // Tested in this order, so a point that fits two edges (a corner) takes the first.
  auto snap = [&](Vec3 at, float degrees, SawWall wall) {
    transform().setPosition(at);
    transform().setRotation(Quat::fromZ(degrees));
    currentWall = wall;
  };
  // With bounds from 0 to 4 on both axes, a saw at (1, 6) moves to (1, 4) with rotation 0. Its z
  // is kept.
  if (p.y >= hi.y && withinX) return snap({p.x, hi.y, p.z}, 0, SawWall::Top);
  if (p.y <= lo.y && withinX) return snap({p.x, lo.y, p.z}, 180, SawWall::Bottom);
  if (p.x >= hi.x && withinY) return snap({hi.x, p.y, p.z}, 270, SawWall::Right);
  if (p.x <= lo.x && withinY) return snap({lo.x, p.y, p.z}, 90, SawWall::Left);
  // Reached from beyond a corner, such as (5, 5) with those bounds, but also from strictly inside,
  // such as (2, 2).
  logInfo("The Object is on the diagonal");
  parent.speed = 0;
}

}  // namespace game
