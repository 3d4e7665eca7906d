/*
 * Turns a control's pressed flag, its own switch and the groups above it into the tint of one
 * graphic. Each change of the flag is followed by applyTint, and lateUpdate repeats it. A drag
 * cancels the press and is relayed to the nearest enabled scroll area above, which dragParent_
 * holds until onEndDrag or onDisable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void Selectable::awake() {
  if (!target_) target_ = getComponent<Graphic>();
  applyTint();
}

void Selectable::setInteractable(bool on) {
  interactable_ = on;
  // Dropped here so that the control does not look pressed when it is switched on again.
  if (!on) pressed_ = false;
  applyTint();
}

bool Selectable::isInteractable() const { return interactable_ && groupsAllowInteraction(gameObject()); }

Selectable::State Selectable::state() const {
  if (!isInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

Graphic* Selectable::targetGraphic() const { return target_.get(); }

void Selectable::setTargetGraphic(Graphic* graphic) {
  target_ = graphic;
  applyTint();
}

void Selectable::applyTint() {
  Graphic* g = target_.get();
  if (!g) return;
  switch (state()) {
    case State::Normal: g->setStateTint(tints.normal); break;
    case State::Pressed: g->setStateTint(tints.pressed); break;
    case State::Disabled: g->setStateTint(tints.disabled); break;
  }
}

// Groups change without telling their controls, so the tint follows once a frame.
void Selectable::lateUpdate() { applyTint(); }

void Selectable::onDisable() {
  pressed_ = false;
  dragParent_.reset();
  applyTint();
}

void Selectable::onPointerDown(const PointerEvent& e) {
  pressScreen_ = e.screen;
  pressed_ = isInteractable();
  applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
  pressed_ = false;
  applyTint();
}

// Interactivity is not checked, so a disabled button can still scroll its list.
void Selectable::onBeginDrag(const PointerEvent& e) {
  pressed_ = false;
  applyTint();
  dragParent_.reset();
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* s = t->gameObject().getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
      dragParent_ = s;
      break;
    }
  if (ScrollRect* s = dragParent_.get()) {
    // The scroll area first gets the press, at the position stored by onPointerDown: pressed at x
    // 100 and dragging from 112, it is told 100 and then 112.
    PointerEvent press = e;
    press.screen = pressScreen_;
    s->onPointerDown(press);
    s->onBeginDrag(e);
  }
}

void Selectable::onDrag(const PointerEvent& e) {
  if (ScrollRect* s = dragParent_.get()) s->onDrag(e);
}

void Selectable::onEndDrag(const PointerEvent& e) {
  if (ScrollRect* s = dragParent_.get()) s->onEndDrag(e);
  dragParent_.reset();
}

}  // namespace engine
