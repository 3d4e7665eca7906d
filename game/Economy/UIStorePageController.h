#pragma once
// One page of the store: the items of one kind, drawn a sub-page at a time into a fixed
// row of slots. Ownership ("{K}_{i}") and the equipped index ("K") live in the preferences,
// written verified and read back plain.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "game/Economy/StoreTypes.h"

namespace game {

class StoreSlot;
class UIStoreController;

class UIStorePageController : public engine::Behaviour {
 public:
  std::vector<engine::Handle<StoreSlot>> slots;
  std::string resourcesRoute;
  eItemStoreType itemType = eItemStoreType::Character;
  std::string itemPrefKey;
  int itemCost = 10;
  engine::Handle<UIStoreController> storeController;
  int currentPurchaseIndex = 0;
  std::vector<std::string> images;  // sprite paths, in item order
  std::vector<engine::ParticleSettings> particleSystems;
  bool wasInitialized = false;
  int currentIndex = 0;

  int itemsPerPage() const { return static_cast<int>(slots.size()); }
  // The last sub-page, the one that holds the last item (0 without items).
  int lastPage() const;
  void OnPageEnable();
  void OnPageWillDissappear();
  void ChangePage();
  void ReloadCurrentPage() { ChangePage(); }
  void TurnRight();
  void TurnLeft();
  void OnBuyItem(int index);  // the purchase question
  void OnBuyItem();           // its confirmation
  void Equip(int itemIndex);

  // "{K}_{index}" and the stored reads the slots share.
  std::string ownershipKey(int index) const;
  bool owns(int index) const;
  // Whether the balance pays for one item of the page.
  bool CanAfford() const;
  int equipped() const;

  void awake() override;

 private:
  void loadItems();
  int itemCount() const;
};

}  // namespace game
