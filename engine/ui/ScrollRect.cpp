/*
 * Moves a content rect within a viewport by drag, glide and spring, and converts its place to and
 * from a 0..1 position. Pointer events work out where the content should go, and offsetFor() gives
 * the correction that brings it back within its limits. lateUpdate() measures the velocity during
 * a drag and, once it ends, carries the motion on from there. These moves go through
 * setContentPosition(), which also tells the listeners. The limits need the content to be a direct
 * child of the viewport.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A critically damped spring step towards target. The velocity is both input and result, so the
// caller must keep it between frames.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step landed beyond the target, seen from the side it started on; the spring then
  // ends exactly there.
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = 0;
  }
  return out;
}

namespace {

// How far a drag past an edge shows: less and less of the pull, never more than the view.
float rubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // A pull of 100 in a view of 1000 gives s = 1 - 1 / 1.055, about 0.052, so about 52 shows.
  float s = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
  return s * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

float axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void setAxis(Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

}  // namespace

RectTransform* ScrollRect::viewport() const { return viewport_ ? viewport_.get() : getComponent<RectTransform>(); }

void ScrollRect::setViewport(RectTransform* viewport) {
  viewport_ = viewport;
  ensureMask();
}

void ScrollRect::ensureMask() {
  RectTransform* vp = viewport();
  // Added only when absent, so repeated calls leave one mask.
  if (vp && !vp->gameObject().getComponent<RectMask>()) vp->gameObject().addComponent<RectMask>();
}

void ScrollRect::awake() { ensureMask(); }

float ScrollRect::unscaledDelta() const { return services().time ? services().time->unscaledDeltaTime() : 0; }

bool ScrollRect::bounds(Bounds& b) const {
  RectTransform* c = content_.get();
  RectTransform* vp = viewport();
  // The content's local position is measured from its parent's pivot, so it compares with the view
  // only when that parent is the viewport.
  if (!c || !vp || c->parentRect() != vp) return false;
  Vec2 vs = vp->size(), vpivot = vp->pivot();
  b.viewMin = {-vpivot.x * vs.x, -vpivot.y * vs.y};
  b.viewMax = b.viewMin + vs;
  // The content's own scale counts; the viewport's does not, as both boxes are in the viewport's
  // pixels.
  Vec3 scale = c->transform().localScale();
  Vec2 cs{c->size().x * scale.x, c->size().y * scale.y};
  Vec2 pos = c->transform().localPosition().xy();
  b.contentMin = {pos.x - c->pivot().x * cs.x, pos.y - c->pivot().y * cs.y};
  b.contentMax = b.contentMin + cs;
  return true;
}

Vec2 ScrollRect::viewSize() const {
  RectTransform* vp = viewport();
  return vp ? vp->size() : Vec2{};
}

// The correction to add after moving the content by delta; zero when within limits. For a view
// 0..1000, content at 50..3050 gives -50, and content at -2100..900 gives 100.
Vec2 ScrollRect::offsetFor(Vec2 delta) const {
  Vec2 offset;
  Bounds b;
  if (movement == Movement::Unrestricted || !bounds(b)) return offset;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    float cmin = axis(b.contentMin, a) + axis(delta, a), cmax = axis(b.contentMax, a) + axis(delta, a);
    float vmin = axis(b.viewMin, a), vmax = axis(b.viewMax, a);
    // Content smaller than the view rests at the top or left.
    if (cmax - cmin < vmax - vmin || cmin > vmin)
      setAxis(offset, a, vmin - cmin);
    else if (cmax < vmax)
      setAxis(offset, a, vmax - cmax);
  }
  return offset;
}

Vec2 ScrollRect::contentPosition() const {
  RectTransform* c = content_.get();
  return c ? c->anchoredPosition() : Vec2{};
}

void ScrollRect::setContentPosition(Vec2 p) {
  RectTransform* c = content_.get();
  if (!c || !isFinite(p)) return;
  // Listeners hear of real changes only.
  if (c->anchoredPosition() == p) return;
  c->setAnchoredPosition(p);
  onValueChanged.raise(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!bounds(b)) return {};
  Vec2 n;
  for (int a = 0; a < 2; ++a) {
    float range = (axis(b.contentMax, a) - axis(b.contentMin, a)) - (axis(b.viewMax, a) - axis(b.viewMin, a));
    float scrolled = axis(b.viewMin, a) - axis(b.contentMin, a);
    float v = range > 0 ? scrolled / range : 0;
    // y runs upwards, 1 at the top: 500 scrolled of a range of 2000 is 0.25 down, so 0.75. Content
    // that fits the view reads as (0, 1).
    setAxis(n, a, a == 0 ? v : 1 - v);
  }
  return n;
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  Bounds b;
  if (!bounds(b) || !isFinite(n)) return;
  Vec2 p = contentPosition();
  for (int a = 0; a < 2; ++a) {
    float range = (axis(b.contentMax, a) - axis(b.contentMin, a)) - (axis(b.viewMax, a) - axis(b.viewMin, a));
    // Undoes the flip of y: asking for 0 from 500 scrolled of 2000 moves the content by 500 - 2000
    // = -1500.
    float want = a == 0 ? axis(n, a) : 1 - axis(n, a);
    float scrolled = axis(b.viewMin, a) - axis(b.contentMin, a);
    // Moving the content by d lowers `scrolled` by d.
    setAxis(p, a, axis(p, a) + scrolled - std::max(range, 0.0f) * want);
  }
  stopMovement();
  setContentPosition(p);
}

void ScrollRect::onPointerDown(const PointerEvent& e) {
  // A touch halts a glide at once.
  velocity_ = {};
  pressScreen_ = e.screen;
  pressed_ = true;
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  if (!isActiveAndEnabled() || !content_) return;
  dragging_ = true;
  // From the press, so the distance the router waits before calling it a drag is not lost.
  pointerStart_ = pressed_ ? pressScreen_ : e.screen;
  pressed_ = false;
  contentStart_ = contentPosition();
  onDragBegin.raise();
}

void ScrollRect::onDrag(const PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  RectTransform* vp = viewport();
  Vec3 scale = vp ? vp->transform().lossyScale() : Vec3{1, 1, 1};
  Vec2 pointer = e.screen - pointerStart_;
  // Worked out from the start of the drag each time, so the rubber effect below does not build up
  // from event to event.
  Vec2 p = contentStart_;
  // Pointer travel becomes viewport pixels: 100 at scale 0.5 moves the content 200.
  if (horizontal && scale.x != 0) p.x += pointer.x / scale.x;
  if (vertical && scale.y != 0) p.y += pointer.y / scale.y;
  // offsetFor() measures from where the content is now, hence the difference.
  Vec2 offset = offsetFor(p - contentPosition());
  p += offset;
  if (movement == Movement::Elastic) {
    Vec2 view = viewSize();
    // p is at the edge by now; subtracting the damped correction lets part of the pull show. An
    // offset of -100 leaves the content about 52 past it in a view of 1000.
    if (offset.x != 0) p.x -= rubberDelta(offset.x, view.x);
    if (offset.y != 0) p.y -= rubberDelta(offset.y, view.y);
  }
  setContentPosition(p);
}

void ScrollRect::onEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  onDragEnd.raise();
}

void ScrollRect::lateUpdate() {
  // Unscaled, so scrolling does not depend on the game's time scale. A zero step also ends here,
  // before the division by dt.
  float dt = unscaledDelta();
  if (!content_ || dt <= 0) return;
  Vec2 offset = offsetFor({});
  if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 p = contentPosition();
    for (int a = 0; a < 2; ++a) {
      float v = axis(velocity_, a);
      float off = axis(offset, a);
      if (movement == Movement::Elastic && off != 0) {
        float target = axis(p, a) + off;
        float next = smoothDamp(axis(p, a), target, v, elasticity, dt);
        // The spring only approaches its end; close enough is home.
        if (std::fabs(target - next) < 0.5f && std::fabs(v) < 1) next = target, v = 0;
        setAxis(p, a, next);
      } else if (inertia) {
        // The rate is the share of speed left after one second; the power makes the slowdown
        // independent of frame rate.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        setAxis(p, a, axis(p, a) + v * dt);
      } else {
        v = 0;
      }
      setAxis(velocity_, a, v);
    }
    // A glide may have run past the edge in this step.
    if (movement == Movement::Clamped) p += offsetFor(p - contentPosition());
    setContentPosition(p);
  }
  // Measured even without inertia: a carousel reads it to tell a flick.
  if (dragging_) {
    Vec2 measured = (contentPosition() - prevPosition_) / dt;
    // Smooths jitter: a frame of 0.016 s takes in 16 % of the new reading, one of 0.1 s or more
    // all of it.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (measured - velocity_) * k;
  }
  // Kept up to date outside drags too, so the first reading of a drag does not include older
  // movement.
  prevPosition_ = contentPosition();
}

}  // namespace engine
