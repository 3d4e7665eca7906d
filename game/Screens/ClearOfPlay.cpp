/*
 * Turns the bounds of the active colliders into blocked spans on the canvas and centres the box in
 * the largest gap. Without a CanvasGroup, update keeps trying until one placement succeeds; with
 * one, it places the box each time alpha rises from zero.
 */
#include "game/Screens/ClearOfPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/common/PlayView.h"

namespace game {

namespace {

// Canvas pixels a world unit: the view is 10 units over 1920 pixels.
constexpr float kPixelsPerUnit = 1920.0f / (2 * PlayView::kHalfHeight);

// World y points up and canvas y down: world 5 becomes 0, 0 becomes 960 and -5 becomes 1920.
float canvasY(float worldY) { return (PlayView::kHalfHeight - worldY) * kPixelsPerUnit; }

}  // namespace

float clearCentre(float top, float bottom, std::vector<engine::Vec2>& blocked) {
  for (engine::Vec2& b : blocked)
    if (b.x > b.y) std::swap(b.x, b.y);
  std::sort(blocked.begin(), blocked.end(), [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
  float best = (top + bottom) / 2, bestSize = -1;
  // Gaps are cut to the band before they are compared. With a band of 330 to 1790 and one span of
  // 800 to 1000, the gaps are 470 and 790, so the centre is 1395.
  auto consider = [&](float from, float to) {
    from = std::max(from, top);
    to = std::min(to, bottom);
    if (to - from > bestSize) {
      bestSize = to - from;
      best = (from + to) / 2;
    }
  };
  float freeFrom = top;
  for (engine::Vec2 b : blocked) {
    consider(freeFrom, b.x);
    // The max matters when a span lies inside an earlier one: after 400 to 900, a span of 500 to
    // 600 must not move the free edge back up.
    freeFrom = std::max(freeFrom, b.y);
  }
  consider(freeFrom, bottom);
  return best;
}

void ClearOfPlay::onEnable() {
  pending_ = !showsWith;
  wasShown_ = false;
}

void ClearOfPlay::update() {
  // With no objects in view yet, place returns false and the search runs again next frame.
  if (pending_ && (!ready || ready())) pending_ = !place();
  const engine::CanvasGroup* group = showsWith.get();
  if (!group) return;
  const bool shown = group->alpha() > 0;
  if (shown && !wasShown_) place();
  wasShown_ = shown;
}

bool ClearOfPlay::place() {
  auto* rt = getComponent<engine::RectTransform>();
  if (!rt) return false;
  colliders_.clear();
  scene().findObjectsOfType(colliders_);
  blocked_.clear();
  for (const engine::Collider2D* c : colliders_) {
    const engine::GameObject& o = c->gameObject();
    if (o.tag() == "BottomWall" || !o.activeInHierarchy()) continue;
    const engine::Bounds b = c->bounds();
    // The upper edge in the world is the smaller canvas y, so the margin is subtracted there and
    // added at the lower edge.
    blocked_.emplace_back(canvasY(b.max().y) - margin, canvasY(b.min().y) + margin);
  }
  if (blocked_.empty()) return false;
  const engine::Vec2 size = rt->sizeDelta();
  rt->place({0.5f, 0}, size, {x, clearCentre(top, bottom, blocked_)});
  return true;
}

}  // namespace game
