#pragma once
// A store tab: tapping it opens its kind's page.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/Economy/StoreTypes.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class UIStoreController;

class UIButtonPageEnabler : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> interactionButton;  // optional: else the one on this object
  eItemStoreType storeType = eItemStoreType::Character;
  engine::Handle<UIStoreController> store;

  eItemStoreType StoreType() const { return storeType; }
  void DoOpenAnimation();
  void DoCloseAnimation();
  void OnButtonTap();

  void awake() override;
};

}  // namespace game
