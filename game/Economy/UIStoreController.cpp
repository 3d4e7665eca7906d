#include "game/Economy/UIStoreController.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "game/Economy/UIButtonPageEnabler.h"
#include "game/Economy/UIStorePageController.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/SoundManager.h"

namespace game {

using namespace engine;

void UIStoreController::awake() {
  for (Handle<UIStorePageController>& page : pageControllers) {
    if (!page) continue;
    page->storeController = this;
    pages.try_emplace(page->itemType, page);  // the first page of a kind wins
  }
}

void UIStoreController::start() {
  if (UIButtonPageEnabler* first = currentEnabledButton.get()) {
    OpenStore(*first);
  } else {
    logWarn("store: no tab is marked to open first");
  }
}

void UIStoreController::onEnable() {
  // A question left open when the store went away is not asked again: a purchase needs a
  // yes to the question the player is looking at, not a tap on a store shown anew.
  if (GemWarningController* dialog = dialogController.get()) dialog->gameObject().setActive(false);
  // A reveal cut short by hiding the store ends now: its animation stopped with it.
  if (GameObject* panel = bfdPanel.get(); panel && panel->activeSelf()) OnBFDEnds();
  if (GameObject* warning = gemWarning.get()) warning->setActive(false);
  // Trail previews are objects of their own that stop with the page; make them anew.
  UIStorePageController* open = currentOpenedPage.get();
  if (open && open->itemType == eItemStoreType::Trail) open->OnPageEnable();
}

void UIStoreController::OpenStore(UIButtonPageEnabler& button) {
  if (!firstSetup && currentEnabledButton.get() == &button) return;
  firstSetup = false;
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(s->ropePull);
  auto pageOf = [this](eItemStoreType type) -> UIStorePageController* {
    auto it = pages.find(type);
    return it == pages.end() ? nullptr : it->second.get();
  };
  UIStorePageController* open = currentOpenedPage.get();
  if (!open || open->itemType != button.StoreType()) {
    if (open) open->OnPageWillDissappear();
    UIStorePageController* next = pageOf(button.StoreType());
    if (next) {
      next->OnPageEnable();
    } else {
      logWarn(std::string("store: no page for ") + itemTypeName(button.StoreType()));
    }
    currentOpenedPage = next;
    if (next) ShowPageNumber(next->currentIndex, next->lastPage() + 1);
  }
  if (UIButtonPageEnabler* previous = currentEnabledButton.get()) previous->DoCloseAnimation();
  currentEnabledButton = button;
  button.DoOpenAnimation();
}

void UIStoreController::TurnRight() {
  if (UIStorePageController* page = currentOpenedPage.get()) page->TurnRight();
}

void UIStoreController::TurnLeft() {
  if (UIStorePageController* page = currentOpenedPage.get()) page->TurnLeft();
}

void UIStoreController::EnableCharacterBFD(int characterIndex) {
  GameObject* panel = bfdPanel.get();
  if (!panel) {
    OnBFDEnds();
    return;
  }
  panel->setActive(true);
  if (Text* name = characterName.get()) name->setTerm(itemNameTerm(eItemStoreType::Character, characterIndex));
  if (Image* image = bfdCharaterImage.get()) {
    char path[40];
    std::snprintf(path, sizeof path, "BulletCharacters/%03d", characterIndex);
    image->setSprite(path);
  }
  // Without a state to play nothing would ever end the reveal.
  auto* anim = panel->getComponent<UiAnimation>();
  if (!anim || !anim->hasState("Open") || !anim->play("Open")) OnBFDEnds();
}

void UIStoreController::OnBFDEnds() {
  if (GameObject* panel = bfdPanel.get()) panel->setActive(false);
  if (UIStorePageController* page = currentOpenedPage.get()) page->ChangePage();
}

namespace {
// Long enough to read three words, then a quick fade.
constexpr float kWarningSeconds = 1.6f;
constexpr float kWarningFadeFrom = 0.75f;  // of the time
}  // namespace

void UIStoreController::ShowTooFewGems() {
  GameObject* warning = gemWarning.get();
  if (!warning) return;
  warning->setActive(true);
  tween::stop(*warning, warningFade_);
  Handle<GameObject> shown(warning);
  auto fade = [shown](float t) {
    GameObject* go = shown.get();
    if (!go) return;
    if (auto* group = go->getComponent<CanvasGroup>())
      group->setAlpha(t < kWarningFadeFrom ? 1.0f : (1 - t) / (1 - kWarningFadeFrom));
  };
  fade(0);
  warningFade_ =
      tween::valueTo(*warning, 0, 1, fade,
                     {.duration = kWarningSeconds, .ease = Ease::Linear, .useRealTime = true, .onComplete = [shown] {
                        if (GameObject* go = shown.get()) go->setActive(false);
                      }});
}

void UIStoreController::ShowPageNumber(int index, int count) {
  if (engine::Text* t = pageNumber.get()) t->setText(std::to_string(index + 1) + " / " + std::to_string(count));
}

}  // namespace game
