/*
 * Shows the items of one kind across a row of slots and handles buying and equipping them. awake
 * stores the defaults and loads the items; ChangePage is the one redraw that opening, turning,
 * equipping and buying all lead to, and it also brings currentIndex back into range. Buying takes
 * two calls: OnBuyItem(index) remembers the item and asks, and the dialog's yes calls OnBuyItem(),
 * which stores everything in one transaction. For a character the redraw waits until the store's
 * reveal has ended.
 */
#include "game/Economy/UIStorePageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/ParticlePresets.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "game/Economy/StoreSlot.h"
#include "game/Economy/UIStoreController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/Achievements.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/SoundManager.h"
#include "game/common/StorageAlerts.h"

namespace game {

using namespace engine;

namespace {

// Takes a pointer to member, so a caller can name a sound without first checking that the manager
// exists.
void playCue(Sound SoundManager::*cue) {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->*cue);
}

}  // namespace

// With itemPrefKey "Char", item 3 gives "Char_3", the form under which the daily calendar stores
// its unlocked characters. The bare itemPrefKey holds the equipped index.
std::string UIStorePageController::ownershipKey(int index) const { return itemPrefKey + "_" + std::to_string(index); }

// The presence of the key counts, not its value: storing 0 under it would still mean owned.
bool UIStorePageController::owns(int index) const {
  PreferenceStore* prefs = services().prefs;
  return prefs && prefs->hasKey(ownershipKey(index));
}

int UIStorePageController::equipped() const {
  PreferenceStore* prefs = services().prefs;
  return prefs ? prefs->getInt(itemPrefKey, 0) : 0;
}

void UIStorePageController::awake() {
  PreferenceStore* prefs = services().prefs;
  VerifiedPreferenceStore* verified = services().verifiedPrefs;
  if (prefs && verified) {
    // Item 0 is owned and equipped from the start. Each key is written only when missing, so an
    // earlier choice survives.
    if (!prefs->hasKey(ownershipKey(0))) verified->setInt(ownershipKey(0), 1);
    if (!prefs->hasKey(itemPrefKey)) verified->setInt(itemPrefKey, 0);
  }
  if (resourcesRoute.empty()) return;
  loadItems();
  for (Handle<StoreSlot>& slot : slots) {
    if (!slot) continue;
    slot->pageController = this;
    slot->itemType = itemType;
  }
}

// An item's position in its list is its number in the ownership keys and in the equipped index. A
// changed order would give players other items than they bought.
void UIStorePageController::loadItems() {
  if (itemType == eItemStoreType::Trail) {
    // The trail templates are the particle presets, numbered like their items.
    for (int i = 0; i < particles::bulletTrailCount(); ++i) particleSystems.push_back(particles::bulletTrail(i));
  } else {
    if (const ResourceStore* resources = services().resources) images = resources->folder(resourcesRoute);
  }
  if (itemCount() == 0) logWarn("store: no items under '" + resourcesRoute + "'");
}

int UIStorePageController::itemCount() const {
  return static_cast<int>(itemType == eItemStoreType::Trail ? particleSystems.size() : images.size());
}

void UIStorePageController::OnPageEnable() {
  gameObject().setActive(true);
  // Only the first opening goes to sub-page 0; later ones return to the sub-page last shown.
  if (!wasInitialized && !resourcesRoute.empty()) {
    wasInitialized = true;
    currentIndex = 0;
  }
  ChangePage();
}

void UIStorePageController::OnPageWillDissappear() {
  // Loaded items are plain paths and settings here; the renderer's texture cache keeps
  // what it drew, so there is nothing to release.
  gameObject().setActive(false);
}

// Wraps currentIndex, then hands each slot its item. With 7 items and 3 slots the last sub-page is
// 2: index 3 becomes 0 and -1 becomes 2. Sub-page 2 covers items 6, 7 and 8, of which only 6
// exists, so the other two slots get an empty path and no effect.
void UIStorePageController::ChangePage() {
  int n = itemCount();
  int s = itemsPerPage();
  if (s == 0) return;
  // The last sub-page holds the last item: with a multiple of the slots, n / s would be a
  // page of empty slots.
  int last = lastPage();
  if (currentIndex > last) {
    currentIndex = 0;
  } else if (currentIndex < 0) {
    currentIndex = last;
  }
  bool trail = itemType == eItemStoreType::Trail;
  for (int j = 0; j < s; ++j) {
    StoreSlot* slot = slots[j].get();
    if (!slot) continue;
    int index = j + currentIndex * s;
    bool has = index < n;
    std::string sprite = !trail && has ? images[index] : std::string();
    // Points into particleSystems, so it is valid only until that list changes.
    const ParticleSettings* effect = trail && has ? &particleSystems[index] : nullptr;
    slot->OnWillAppear(index, n - 1, sprite, effect);
  }
  // Only the open page may write the shared number. During OpenStore this page is not yet
  // currentOpenedPage when OnPageEnable redraws it, so the store shows the number itself
  // afterwards.
  if (UIStoreController* store = storeController.get(); store && store->currentOpenedPage.get() == this)
    store->ShowPageNumber(currentIndex, last + 1);
}

// Counts from 0: with 3 slots, 6 items give 1 and 7 items give 2. Testing both counts keeps the
// division valid and gives 0 for an empty page.
int UIStorePageController::lastPage() const {
  const int n = itemCount(), s = itemsPerPage();
  return s > 0 && n > 0 ? (n - 1) / s : 0;
}

// May step one past the last sub-page; ChangePage turns that into the first one, as it turns -1
// into the last for TurnLeft.
void UIStorePageController::TurnRight() {
  ++currentIndex;
  ChangePage();
}

void UIStorePageController::TurnLeft() {
  --currentIndex;
  ChangePage();
}

void UIStorePageController::Equip(int itemIndex) {
  // Written before the redraw below, which should find the new index as the equipped one.
  if (VerifiedPreferenceStore* verified = services().verifiedPrefs) verified->setInt(itemPrefKey, itemIndex);
  playCue(&SoundManager::equipSound);
  services().haptics->play(HapticType::Light);
  ChangePage();
}

// An exact balance is enough: 10 gems pay for a cost of 10.
bool UIStorePageController::CanAfford() const { return GameManager::GetGems(services()) >= itemCost; }

void UIStorePageController::OnBuyItem(int index) {
  // The confirmation takes no argument and reads the item from here.
  currentPurchaseIndex = index;
  if (!CanAfford()) return;
  UIStoreController* store = storeController.get();
  GemWarningController* dialog = store ? store->dialogController.get() : nullptr;
  if (!dialog) {
    logWarn("store: no purchase dialog; the purchase is not offered");
    return;
  }
  Localization* loc = services().localization;
  auto tr = [loc](const std::string& term) { return loc->translate(term); };
  const char* kind = itemTypeName(itemType);
  LocalizationParams& params = dialog->localizationParamsManager;
  const std::string question = "Notifications/Store_CharacterPurchaseDialog";
  Handle<GemWarningController> shown(dialog);
  // The text follows its parameters as each one is set.
  params.setOnChanged([shown, loc, question] {
    if (GemWarningController* d = shown.get()) d->SetText(loc->translate(question, &d->localizationParamsManager));
  });
  params.SetParameterValue("COST", std::to_string(itemCost));
  params.SetParameterValue("ITEM_NAME", tr(itemNameTerm(itemType, index)));
  params.SetParameterValue("ITEM_TYPE", tr(std::string("Notifications/") + "Store_" + kind + "PurchaseParam"));
  dialog->SetText(loc->translate(question, &params));
  // A yes that comes after the page is gone finds an empty handle and buys nothing.
  Handle<UIStorePageController> self(this);
  dialog->OnOpen(
      [self] {
        if (UIStorePageController* page = self.get()) page->OnBuyItem();
      },
      [shown] {
        if (GemWarningController* d = shown.get()) d->gameObject().setActive(false);
      });
  // Shown last, once the text and both answers belong to this item and no longer to the one asked
  // about before.
  dialog->gameObject().setActive(true);
}

void UIStorePageController::OnBuyItem() {
  UIStoreController* store = storeController.get();
  if (GemWarningController* dialog = store ? store->dialogController.get() : nullptr)
    dialog->gameObject().setActive(false);
  // Owned, paid and equipped hold together: after a failure or a kill the item is either
  // bought or not, and nothing plays unless it is.
  VerifiedPreferenceStore& verified = *services().verifiedPrefs;
  const int index = currentPurchaseIndex;
  const bool bought = verified.transaction([&] {
    // The cost is staged as a negative amount. If it or the equipping fails, the ownership written
    // first does not hold either.
    return verified.setInt(ownershipKey(index), 1) && GameManager::StageGems(services(), -itemCost) &&
           verified.setInt(itemPrefKey, index);
  });
  if (!bought) {
    logWarn("store: the purchase of item " + std::to_string(index) + " could not be stored; nothing was bought");
    TellStorage(services(), StorageNotice::SaveFailed);
    return;
  }
  // Follows the commit, so a purchase that failed is neither announced nor heard.
  GameManager::AnnounceGems(services());
  Achievements::PurchaseCommitted(services());
  playCue(&SoundManager::cashSound);
  services().haptics->play(HapticType::Medium);
  // The reveal covers the page, and OnBFDEnds calls ChangePage when it closes. Other kinds have no
  // reveal and redraw at once.
  if (itemType == eItemStoreType::Character && store) {
    store->EnableCharacterBFD(currentPurchaseIndex);
  } else {
    ChangePage();
  }
}

}  // namespace game
