#pragma once
// An on/off control: a click flips isOn and raises onValueChanged; the check graphic is
// shown while on.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle final : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged on a change unless `notify` is false (restoring stored state).
  void setIsOn(bool on, bool notify = true);
  void setCheckGraphic(GameObject* check) {
    check_ = check;
    showCheck();
  }

  void awake() override;
  void onPointerClick(const PointerEvent& e) override;

 private:
  void showCheck();

  bool isOn_ = false;
  Handle<GameObject> check_;
};

}  // namespace engine
