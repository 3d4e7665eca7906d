#pragma once
// A scroll area: dragging moves its content inside the viewport (the scroll rect's own
// element unless set), which clips it. On release the content keeps its speed and slows
// down (inertia, decelerationRate is the share of speed left after one second); content
// pulled past an edge is held back by a rubber band and springs back (elasticity is the
// spring's time in seconds). Runs on real time, so bullet time does not slow the menus.
// The content must be a child of the viewport.
//
// normalizedPosition: x 0 shows the left edge, 1 the right; y 1 shows the top, 0 the bottom.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  bool horizontal = false;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;

  // Raised with normalizedPosition() whenever the content moves.
  Event<Vec2> onValueChanged;
  // Raised when a drag of the content starts and when it is let go (also for drags that
  // start on a control inside the area), so a snapper on the same object can follow.
  Event<> onDragBegin;
  Event<> onDragEnd;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* content) { content_ = content; }
  RectTransform* viewport() const;
  // Gives the viewport a RectMask when it has none.
  void setViewport(RectTransform* viewport);

  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  // The content's anchored position, the value the scroll area moves.
  Vec2 contentPosition() const;
  void setContentPosition(Vec2 p);
  // How far the content must move to be back inside its bounds (zero inside).
  Vec2 boundsOffset() const { return offsetFor({}); }

  void awake() override;
  void lateUpdate() override;
  void onPointerDown(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

 protected:
  struct Bounds {
    Vec2 contentMin, contentMax, viewMin, viewMax;
  };
  // In the viewport's own pixels.
  bool bounds(Bounds& out) const;
  Vec2 offsetFor(Vec2 delta) const;
  Vec2 viewSize() const;
  float unscaledDelta() const;

 private:
  void ensureMask();

  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  Vec2 velocity_;
  Vec2 prevPosition_;
  Vec2 pressScreen_, pointerStart_, contentStart_;
  bool pressed_ = false;  // a press of this gesture was seen
  bool dragging_ = false;
};

// Critically damped approach of `current` to `target` over about `smoothTime` seconds;
// `velocity` carries the speed from call to call.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace engine
