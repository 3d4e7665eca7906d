#pragma once
// A gem balance display for menu screens: shows the balance while enabled and follows the
// wallet's change event; a tap opens the store.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

class GemsCounter : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> gemsText;
  engine::Handle<engine::Button> button;  // optional

  // Scene data: how this scene opens its store; a scene without a store leaves it empty,
  // and a tap is then logged and does nothing else.
  std::function<void()> storeOpener;

  void OnCurrencyChangedEvent(int ammount);
  void OpenStore();

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  engine::Event<int>::Token token_ = 0;
};

}  // namespace game
