#pragma once
// A one-button notice of the menu: the caller shows its object, then calls OnOpen with
// what its button should do (usually hide the notice and pop it off the window stack).

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

namespace game {

class UiPopController : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> acceptButton;
  std::function<void()> acceptcallback;

  void OnOpen(std::function<void()> accept);
  void start() override;
};

}  // namespace game
