#pragma once
// The desktop's native alerts: a modal dialog over everything (below the scene curtain)
// that shows the alert on screen and answers it with the button pressed. Its buttons are
// named "btnAlert0" and "btnAlert1", so scripted clicks reach them too.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class DesktopAlerts;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AlertOverlay : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 950;

  // Fills a fresh root object with the dialog; `alerts` must outlive it.
  static void Build(engine::GameObject& root, engine::DesktopAlerts& alerts);

  void update() override;

 private:
  engine::DesktopAlerts* alerts_ = nullptr;
  engine::Handle<engine::GameObject> view_;
  engine::Handle<engine::Text> title_, message_;
  engine::Handle<engine::Button> buttons_[2];
  engine::Handle<engine::Text> labels_[2];
  uint64_t shownSerial_ = 0;
};

}  // namespace game
