#pragma once
// The shared part of buttons, toggles and sliders: whether the control takes input (its own
// switch and every CanvasGroup above it), a tint for its target graphic by state, and
// passing drags on to the scroll area it sits in, so a list of buttons still scrolls.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/PointerHandler.h"
#include "engine/render/Color.h"

namespace engine {

class Graphic;
class ScrollRect;

class Selectable : public Behaviour, public PointerHandler {
 public:
  struct Tints {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  };
  enum class State { Normal, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  // Own switch and every CanvasGroup up the hierarchy.
  bool isInteractable() const;
  State state() const;

  // The graphic the tints apply to; by default the one on the same object.
  void setTargetGraphic(Graphic* graphic);
  Graphic* targetGraphic() const;
  Tints tints;

  void awake() override;
  void onDisable() override;
  void lateUpdate() override;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

 protected:
  bool pressed() const { return pressed_; }
  void applyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Vec2 pressScreen_;
  Handle<Graphic> target_;
  Handle<ScrollRect> dragParent_;
};

}  // namespace engine
