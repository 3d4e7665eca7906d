/*
 * Maps the pointer's x over the track to a value and shows it through the anchors of fill and
 * handle. Presses and drags go through setFromPointer into setValue. There the value is stored and
 * shown before listeners hear of it.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::awake() {
  Selectable::awake();
  showValue();
}

void Slider::setTrack(RectTransform* track) { track_ = track; }
void Slider::setFill(RectTransform* fill) {
  fill_ = fill;
  showValue();
}
void Slider::setHandle(RectTransform* handle) {
  handle_ = handle;
  showValue();
}

void Slider::setValue(float v, bool notify) {
  if (!isFinite(v)) return;
  v = clamp01(v);
  if (v == value_) return;
  value_ = v;
  showValue();
  if (notify) onValueChanged.raise(v);
}

// Only the x anchors change. The handle's two are equal, so its width does not stretch with the
// track.
void Slider::showValue() {
  if (RectTransform* f = fill_.get()) f->setAnchors({0, f->anchorMin().y}, {value_, f->anchorMax().y});
  if (RectTransform* h = handle_.get()) h->setAnchors({value_, h->anchorMin().y}, {value_, h->anchorMax().y});
}

void Slider::setFromPointer(Vec2 p) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  RectTransform* track = track_ ? track_.get() : getComponent<RectTransform>();
  if (!track) return;
  RectF r = track->canvasRect();
  if (r.w <= 0) return;
  // On a track at x 200 that is 400 wide, 300 gives 0.25 and 700 gives 1.25, which setValue clamps
  // to 1.
  setValue((p.x - r.x) / r.w);
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  setFromPointer(e.screen);
}

// The slider keeps its own drags instead of handing them to a scroll area.
void Slider::onBeginDrag(const PointerEvent& e) { setFromPointer(e.screen); }
void Slider::onDrag(const PointerEvent& e) { setFromPointer(e.screen); }
void Slider::onEndDrag(const PointerEvent& e) { setFromPointer(e.screen); }

}  // namespace engine
