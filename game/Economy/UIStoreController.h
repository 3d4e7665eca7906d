#pragma once
// The store screen: tabs, one page per kind, arrows that turn the open page, the purchase
// dialog and the reveal of a newly bought character.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/Economy/StoreTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIStorePageController;
class UIButtonPageEnabler;
class GemWarningController;

class UIStoreController : public engine::Behaviour {
 public:
  std::vector<engine::Handle<UIStorePageController>> pageControllers;
  engine::Handle<UIButtonPageEnabler> currentEnabledButton;
  engine::Handle<engine::GameObject> bfdPanel;
  engine::Handle<engine::Image> bfdCharaterImage;
  engine::Handle<engine::Text> characterName;
  engine::Handle<GemWarningController> dialogController;
  // The short notice that the balance is too low for a tapped item (a CanvasGroup on it
  // fades it out); optional.
  engine::Handle<engine::GameObject> gemWarning;
  // "2 / 3" between the arrows: the sub-page shown and how many the open page has.
  engine::Handle<engine::Text> pageNumber;
  std::map<eItemStoreType, engine::Handle<UIStorePageController>> pages;
  engine::Handle<UIStorePageController> currentOpenedPage;
  bool firstSetup = true;

  void OpenStore(UIButtonPageEnabler& button);
  void TurnRight();
  void TurnLeft();
  // Shows the reveal and plays its "Open" state; the scene calls OnBFDEnds when that ends.
  void EnableCharacterBFD(int characterIndex);
  void OnBFDEnds();
  // Shows the notice for a moment; a tap again starts the moment anew.
  void ShowTooFewGems();
  void ShowPageNumber(int index, int count);

  void awake() override;
  void onEnable() override;
  void start() override;

 private:
  engine::TweenHandle warningFade_;
};

}  // namespace game
