#pragma once
// A tappable control: onClick is raised for a press and release on the button without a
// drag in between, while it is interactable. A button that opts in also plays the canvas
// system's click sound (UiSystem::setClickSound), which the game points at its sound manager.

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;
  bool playsClickSound() const { return playsClickSound_; }
  void setPlaysClickSound(bool on) { playsClickSound_ = on; }

  // What a tap does; for code that presses the button itself. False when not interactable.
  bool click();

  void onPointerClick(const PointerEvent& e) override;

 private:
  bool playsClickSound_ = false;
};

}  // namespace engine
