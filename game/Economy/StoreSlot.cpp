/*
 * Fills one store slot and answers its taps. OnWillAppear sets the index and draws picture, price
 * and equip mark from what the page controller reports; OnBuyButton then equips an owned item or
 * passes the purchase to the page. An unaffordable tap starts a shake that moves and reddens the
 * price tag. The tag's resting place and colour are remembered at the first shake, and
 * RestorePrice puts them back both when the tween completes and when the slot is disabled.
 */
#include "game/Economy/StoreSlot.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "game/Economy/UIStoreController.h"
#include "game/Economy/UIStorePageController.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/common/HudStyle.h"

namespace game {

using namespace engine;

void StoreSlot::start() {
  if (Button* b = buyButton.get()) b->onClick.subscribe([this] { OnBuyButton(); });
}

bool StoreSlot::ItemUnlocked() const {
  UIStorePageController* page = pageController.get();
  return page && page->owns(itemIndex);
}

void StoreSlot::OnBuyButton() {
  UIStorePageController* page = pageController.get();
  // ItemUnlocked is true only when there is a page, which is why this branch uses `page` without
  // testing it.
  if (ItemUnlocked()) {
    if (itemType == eItemStoreType::Trail)
      if (VerifiedPreferenceStore* verified = services().verifiedPrefs)
        verified->setInt(BulletTrailController::BULLETTRAIL, itemIndex);
    page->Equip(itemIndex);
  } else if (page) {
    // The question is asked only of a balance that can pay; a tap it cannot pay for still
    // answers, silently, with the price.
    page->OnBuyItem(itemIndex);
    if (!page->CanAfford()) {
      ShakePrice();
      if (UIStoreController* store = page->storeController.get()) store->ShowTooFewGems();
    }
  }
}

namespace {
// Three swings that die out in under half a second, in real time like the rest of the menu.
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeSwings = 3;
constexpr float kShakeAmplitude = 18;  // canvas pixels
}  // namespace

void StoreSlot::ShakePrice() {
  GameObject* info = purchaseInfo.get();
  auto* rt = info ? info->getComponent<RectTransform>() : nullptr;
  if (!rt || !info->activeInHierarchy()) return;
  // Taken once only: a second tap in mid-shake would otherwise record a displaced, red tag as its
  // normal state.
  if (!priceHome_) {
    priceHome_ = rt->anchoredPosition();
    if (Text* price = purchaseAmmount.get()) priceColor_ = price->color();
  }
  // The previous shake must end first, or two tweens would set the same position in turn.
  tween::stop(*info, shake_);
  Handle<StoreSlot> self(this);
  shake_ = tween::valueTo(
      *info, 0, 1,
      [self](float t) {
        StoreSlot* slot = self.get();
        if (!slot) return;
        // The factor (1 - t) shrinks the swing to nothing at t = 1. The first peak is at t = 1/12,
        // where the sine is 1 and the offset is 18 * 11/12 = 16.5 pixels.
        const float x = kShakeAmplitude * std::sin(t * kShakeSwings * 2 * std::numbers::pi_v<float>) * (1 - t);
        if (GameObject* tag = slot->purchaseInfo.get())
          tag->getComponent<RectTransform>()->setAnchoredPosition({slot->priceHome_->x + x, slot->priceHome_->y});
        if (Text* price = slot->purchaseAmmount.get()) price->setColor(hud::palette::red);
      },
      {.duration = kShakeSeconds, .ease = Ease::Linear, .useRealTime = true, .onComplete = [self] {
         if (StoreSlot* slot = self.get()) slot->RestorePrice();
       }});
}

// A shake cut short by hiding the store must not leave the tag askew or red.
void StoreSlot::onDisable() { RestorePrice(); }

void StoreSlot::RestorePrice() {
  // onDisable also runs for slots that never shook; they have no remembered place to return to.
  if (!priceHome_) return;
  if (GameObject* info = purchaseInfo.get()) info->getComponent<RectTransform>()->setAnchoredPosition(*priceHome_);
  if (Text* price = purchaseAmmount.get()) price->setColor(priceColor_);
}

void StoreSlot::OnWillAppear(int index, int totalItems, const std::string& imageSprite,
                             const ParticleSettings* particleSystem) {
  // Set before anything else because ItemUnlocked and the equip check below read it.
  itemIndex = index;
  Image* image = itemImage.get();
  GameObject* info = purchaseInfo.get();
  Button* button = buyButton.get();
  Image* equip = equipImage.get();
  if (itemIndex > totalItems) {
    if (info) info->setActive(false);
    if (image) image->gameObject().setActive(false);
    if (button) button->setInteractable(false);
    if (equip) equip->gameObject().setActive(false);
    return;
  }
  if (image) {
    Transform& holder = image->transform();
    if (imageSprite.empty() && particleSystem) {
      // Every earlier preview goes, also one whose destroy is still pending this frame.
      std::vector<Transform*> old = holder.children();
      for (Transform* t : old)
        if (!t->gameObject().destroyPending()) scene().destroy(t->gameObject());
      GameObject& effect = scene().createObject("TrailPreview", &holder);
      // The settings are copied because the preview changes layer and emission rate, which must
      // not alter the trail's own settings.
      ParticleSettings settings = *particleSystem;
      settings.sortingLayer = SortingLayer::WorldUI;
      settings.emissionRate = 30;  // a borrowed trail emits only while a bullet flies
      auto& ps = effect.addComponent<ParticleSystem>(std::move(settings));
      // The canvas cannot draw world particles, so the slot also shows the trail's glow.
      image->setSprite(particleSystem->sprite);
      const auto& gradient = particleSystem->colorOverLifetime;
      // The glow takes the gradient's first colour, or the start colour when the gradient is
      // empty.
      image->setColor(gradient.empty() ? particleSystem->startColor : gradient.front().color);
      image->gameObject().setActive(true);
      // A handle is passed because the next call of OnWillAppear may destroy this effect before
      // the routine's delay is over.
      startRoutine(*this, PlayParticle(Handle<ParticleSystem>(ps)));
    } else {
      image->setSprite(imageSprite);
      // Clears the tint a trail preview may have left on the same image.
      image->setColor(Color::white());
      image->gameObject().setActive(true);
      if (auto* anim = gameObject().getComponent<UiAnimation>(); anim && anim->hasState("Open")) anim->play("Open");
    }
  }
  UIStorePageController* page = pageController.get();
  if (Text* price = purchaseAmmount.get()) price->setText(std::to_string(page ? page->itemCost : 0));
  if (equip) equip->gameObject().setActive(page && itemIndex == page->equipped());
  if (info) info->setActive(!ItemUnlocked());
  // Undoes the disabling done for an empty slot, as a slot may be filled again with a real item.
  if (button) button->setInteractable(true);
}

Routine StoreSlot::PlayParticle(Handle<ParticleSystem> p) {
  co_await WaitForSeconds{0.1f};
  if (ParticleSystem* ps = p.get(); ps && !ps->isPlaying()) ps->play();
}

}  // namespace game
