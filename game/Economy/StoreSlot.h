#pragma once
// One item slot of a store page: the item's picture (a trail's effect as its child), the
// price tag while not owned, the equip mark, and a button that buys or equips.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "game/Economy/StoreTypes.h"

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine

namespace game {

class UIStorePageController;

class StoreSlot : public engine::Behaviour {
 public:
  engine::Handle<engine::Image> itemImage;
  engine::Handle<engine::GameObject> purchaseInfo;
  engine::Handle<engine::Text> purchaseAmmount;
  engine::Handle<engine::Button> buyButton;
  engine::Handle<engine::Image> equipImage;
  eItemStoreType itemType = eItemStoreType::Character;
  engine::Handle<UIStorePageController> pageController;
  int itemIndex = 0;

  // Whether the key "{K}_{itemIndex}" exists.
  bool ItemUnlocked() const;
  void OnBuyButton();
  // `imageSprite` empty and `particleSystem` set: a trail preview; both unset with an
  // index above `totalItems`: an empty, inactive slot.
  void OnWillAppear(int itemIndex, int totalItems, const std::string& imageSprite,
                    const engine::ParticleSettings* particleSystem);
  engine::Routine PlayParticle(engine::Handle<engine::ParticleSystem> p);
  // The tap on an item the balance cannot pay for: the price shakes, in red.
  void ShakePrice();

  void start() override;
  void onDisable() override;

 private:
  void RestorePrice();

  engine::TweenHandle shake_;
  std::optional<engine::Vec2> priceHome_;  // the tag's place and colour before any shake
  engine::Color priceColor_;
};

}  // namespace game
