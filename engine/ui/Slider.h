#pragma once
// A horizontal 0..1 control. Pressing or dragging anywhere on the track sets the value
// from the pointer's x; the fill stretches from the left to the value and the handle's
// anchors sit at it. onValueChanged is raised on every change.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable {
 public:
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0..1 (NaN is refused); raises onValueChanged on a change unless `notify`
  // is false.
  void setValue(float v, bool notify = true);

  // The rect the pointer maps over; by default the slider's own.
  void setTrack(RectTransform* track);
  void setFill(RectTransform* fill);
  void setHandle(RectTransform* handle);

  void awake() override;
  void onPointerDown(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

 private:
  void setFromPointer(Vec2 canvas);
  void showValue();

  float value_ = 0;
  Handle<RectTransform> track_, fill_, handle_;
};

}  // namespace engine
