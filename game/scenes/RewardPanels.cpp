// The daily-reward screen and the free-gem offer in reference canvas pixels (1080 x 1920,
// y down).

#include "game/scenes/RewardPanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UiBuild.h"
#include "game/Barrels/CanvasBurst.h"
#include "game/Barrels/ParticleController.h"
#include "game/Economy/FreeGemManager.h"
#include "game/Economy/UIDailyController.h"
#include "game/Levels/LevelSelectionUI.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/ModalWindow.h"
#include "game/Screens/UiManagerScript.h"
#include "game/Screens/UiPopController.h"
#include "game/common/HudStyle.h"
#include "game/scenes/ParticleLayer.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr const char* kGem = "Sprites/gem";
constexpr const char* kCharacter = "BulletCharacters/000";

// Two weeks; the sixth day of each brings a character.
std::vector<WeekReward> calendar() {
  // Each week must have seven entries, one per card that buildDailyPanel makes. The skin sits at
  // index 5, the sixth day; the other six days add up to 70 gems in the first week and 100 in the
  // second.
  auto g = [](int n) { return ItemReward{n, RewardType::gems}; };
  ItemReward skin{1, RewardType::skin};
  return {WeekReward{{g(5), g(5), g(10), g(10), g(15), skin, g(25)}},
          WeekReward{{g(10), g(10), g(15), g(15), g(20), skin, g(30)}}};
}

// Builds the card for zero-based day b, with a gem icon and a blank amount; the calendar is not
// consulted here. The name and the printed number are one-based, so b = 5 becomes "Day6", in row
// 1, column 1, at x 0 and y 590.
GameObject& daySlot(RectTransform& parent, int b) {
  // Four on the first row, three on the second.
  int row = b / 4, col = b % 4;
  // Each row is centred by its own count: four cards stand at -300, -100, 100 and 300, three at
  // -200, 0 and 200. Cards are 180 wide, which leaves 20 between neighbours.
  float x = row == 0 ? (col - 1.5f) * 200 : (col - 1) * 200;
  // The day's number, its reward and the amount, each clear of the card's rim and lip.
  RectTransform& slot = hud::box(parent, "Day" + std::to_string(b + 1), {0.5f, 0}, {180, 240}, {x, 330 + row * 260.0f});
  auto& bg = hud::image(slot, hud::sprite::button, pal::cream);
  // The card is taller than wide, so the sprite has to stretch to fill the whole 180 x 240 box.
  bg.setPreserveAspect(false);
  hud::image(hud::box(slot, "Icon", {0.5f, 0}, {90, 90}, {0, 100}), kGem).setRaycastTarget(false);
  hud::label(hud::box(slot, "Amount", {0.5f, 0}, {150, 52}, {0, 170}), "", 44, pal::ink, true);
  hud::label(hud::box(slot, "DayNumber", {0.5f, 0}, {140, 36}, {0, 42}), std::to_string(b + 1), 30, pal::purple, true);
  return slot.gameObject();
}

// Builds the notice straight under the canvas rather than inside the daily screen, so it can be
// shown while that screen stays hidden.
UiPopController& lockedNotice(RectTransform& canvas) {
  Image& dim = hud::backdrop(canvas, "dailyPopUI");
  RectTransform& root = *dim.rectTransform();
  auto& pop = root.gameObject().addComponent<UiPopController>();
  RectTransform& box = hud::box(root, "NoticePanel", {0.5f, 0.5f}, {860, 700});
  hud::panel(box);
  hud::image(hud::box(box, "NoticeIcon", {0.5f, 0}, {170, 170}, {0, 130}), "Sprites/UI/icon_lock");
  hud::label(hud::box(box, "NoticeTitle", {0.5f, 0}, {760, 90}, {0, 280}), "Menu/Daily", 64, pal::purple);
  hud::label(hud::box(box, "NoticeText", {0.5f, 0}, {760, 150}, {0, 410}), "Daily/Locked", 48, pal::ink)
      .setWeight(FontWeight::Regular);
  // No click handler is attached here; the button is only handed to the pop controller. The
  // negative y counts up from the panel's bottom edge.
  pop.acceptButton = hud::button(box, "acceptButton", {0.5f, 1}, {380, 140}, {0, -110}, pal::green,
                                 "Sprites/UI/icon_check", "Menu/Ok");
  root.gameObject().setActive(false);
  return pop;
}

// Builds the new-character reveal and stores its image, name label and panel in the daily
// controller. The name starts empty and the image starts as the default character.
void revealPanel(RectTransform& root, UIDailyController& daily) {
  Image& dim = hud::backdrop(root, "dailyBfdPanel");
  RectTransform& panel = *dim.rectTransform();
  RectTransform& box = hud::box(panel, "RevealBox", {0.5f, 0.5f}, {760, 820});
  hud::panel(box);
  hud::label(hud::box(box, "RevealTitle", {0.5f, 0}, {680, 90}, {0, 100}), "Daily/NewCharacter", 60, pal::purple);
  // Names apart from the store's own reveal, which shares the menu canvas.
  daily.bfdCharaterImage =
      hud::image(hud::box(box, "dailyBfdCharaterImage", {0.5f, 0}, {300, 300}, {0, 330}), kCharacter);
  daily.characterName =
      hud::label(hud::box(box, "dailyCharacterName", {0.5f, 0}, {680, 80}, {0, 540}), "", 56, pal::ink, true);
  Button& ok =
      hud::button(box, "btnRevealOk", {0.5f, 1}, {340, 130}, {0, -100}, pal::green, "Sprites/UI/icon_check", "Menu/Ok");
  // The callbacks hold a handle and test it on each call, so one that outlives the controller does
  // nothing.
  Handle<UIDailyController> d(daily);
  ok.onClick.subscribe([d] {
    if (d) d->OnBFDEnds();
  });
  // Back ends the reveal through the same call as the OK button, so both ways out leave the same
  // state.
  panel.gameObject().addComponent<ModalWindow>().onBack = [d] {
    if (d) d->OnBFDEnds();
  };
  daily.bfdPanel = panel.gameObject();
  panel.gameObject().setActive(false);
}

}  // namespace

// Builds the screen from the inside out: rewards and sprites go into the controller first, then
// the seven cards, then the claim and timer areas, the reveal and the locked notice. The menu's
// daily button is wired last, once both things it may show exist.
GameObject& buildDailyPanel(RectTransform& canvas, LevelSelectionUI& menu) {
  Image& dim = hud::backdrop(canvas, "dailyUI");
  RectTransform& root = *dim.rectTransform();
  auto& daily = root.gameObject().addComponent<UIDailyController>();
  daily.rewards = calendar();
  daily.images = {kGem, kCharacter};
  daily.imageToday = "Sprites/UI/level_tile";
  daily.imageBroken = "Sprites/UI/status_passed";
  daily.imageNormal = hud::sprite::button;

  RectTransform& box = hud::box(root, "DailyPanel", {0.5f, 0.5f}, {960, 1140});
  hud::panel(box);
  hud::label(hud::box(box, "DailyTitle", {0.5f, 0}, {700, 100}, {0, 110}), "Menu/Daily", 72, pal::purple);
  // Closing goes through the menu, not the daily controller, so the menu decides what follows.
  Button& close = hud::roundButton(box, "btnExitDaily", {1, 0}, 120, {-80, 80}, pal::red, "Sprites/UI/icon_close");
  Handle<LevelSelectionUI> m(menu);
  close.onClick.subscribe([m] {
    if (m) m->HandleExitDailyButton();
  });
  // Added in day order, so the index in rewardsList is the zero-based day.
  for (int b = 0; b < 7; ++b) daily.rewardsList.emplace_back(daySlot(box, b));

  RectTransform& claim = hud::box(box, "uiClaim", {0.5f, 1}, {800, 180}, {0, -150});
  Button& claimButton =
      hud::button(claim, "btnClaim", {0.5f, 0.5f}, {460, 160}, {}, pal::green, "Sprites/UI/icon_gift", "Daily/Claim");
  Handle<UIDailyController> d(daily);
  claimButton.onClick.subscribe([d] {
    if (d) d->HandleClaimBtn();
  });
  daily.uiClaim = claim.gameObject();

  // The timer takes exactly the same place and size as uiClaim. It starts hidden so that the two
  // do not overlap; code that shows one has to hide the other.
  RectTransform& timer = hud::box(box, "uiTimer", {0.5f, 1}, {800, 180}, {0, -150});
  hud::label(hud::box(timer, "TimerLabel", {0.5f, 0}, {760, 70}, {0, 45}), "Daily/NextIn", 48, pal::ink);
  daily.txtTimer = hud::label(hud::box(timer, "txtTimer", {0.5f, 0}, {760, 80}, {0, 125}), "", 60, pal::purple, true);
  daily.uiTimer = timer.gameObject();
  timer.gameObject().setActive(false);

  revealPanel(root, daily);

  UiPopController& notice = lockedNotice(canvas);
  // HandlePop is given both the notice and the daily screen. Without btnDaily both are still
  // built, but nothing here opens them.
  if (Button* btn = menu.btnDaily.get()) {
    auto& pop = btn->gameObject().addComponent<UiBtnDailyController>();
    pop.popController = notice;
    pop.dailyScreen = root.gameObject();
    Handle<UiBtnDailyController> p(pop);
    btn->onClick.subscribe([p] {
      if (p) p->HandlePop();
    });
  }
  root.gameObject().setActive(false);
  return root.gameObject();
}

// The manager, the bottle icon and the status text live on the button itself, while the dialog
// hangs under the canvas. The button's object must have a RectTransform, because it is
// dereferenced unchecked.
void buildFreeGemOffer(RectTransform& canvas, Button& button) {
  GameObject& offer = button.gameObject();
  auto& manager = offer.addComponent<FreeGemManager>();
  RectTransform& rt = *offer.getComponent<RectTransform>();
  GameObject& bottle = hud::image(hud::box(rt, "bottle", {1, 0}, {70, 70}, {-10, 10}), kGem).gameObject();
  bottle.getComponent<Image>()->setRaycastTarget(false);
  bottle.setActive(false);
  manager.bottle = bottle;
  // Wider than the button: the longer languages need the room.
  Text& status = hud::label(hud::box(rt, "txtRewards", {0.5f, 1}, {480, 56}, {0, 36}), "", 36, pal::cream, true);
  // The label reaches past the button's sides, so it must not catch taps meant for whatever lies
  // beside it.
  status.setRaycastTarget(false);
  manager.txtRewards = status;

  Image& dim = hud::backdrop(canvas, "freeGemsUI");
  RectTransform& root = *dim.rectTransform();
  auto& dialog = root.gameObject().addComponent<GemWarningController>();
  RectTransform& box = hud::box(root, "FreeGemsPanel", {0.5f, 0.5f}, {860, 700});
  hud::panel(box);
  hud::image(hud::box(box, "FreeGemsIcon", {0.5f, 0}, {170, 170}, {0, 130}), kGem);
  dialog.bodyText = hud::label(hud::box(box, "freeGemsText", {0.5f, 0}, {760, 200}, {0, 360}), "", 52, pal::ink, true);
  // The two buttons are 340 wide with centres 380 apart, leaving a gap of 40.
  dialog.acceptButton = hud::button(box, "btnFreeGemsAccept", {0.5f, 1}, {340, 140}, {190, -110}, pal::green,
                                    "Sprites/UI/icon_check", "Menu/Ok");
  dialog.cancelButton = hud::button(box, "btnFreeGemsCancel", {0.5f, 1}, {340, 140}, {-190, -110}, pal::red,
                                    "Sprites/UI/icon_close", "FreeGems/NotNow");
  manager.warningController = dialog;
  // The back key says no.
  Handle<Button> no = dialog.cancelButton;
  // Back clicks the real cancel button instead of closing the dialog itself, so whatever is
  // subscribed to cancel runs in both cases.
  root.gameObject().addComponent<ModalWindow>().onBack = [no] {
    if (Button* b = no.get()) b->click();
  };
  root.gameObject().setActive(false);

  Handle<FreeGemManager> m(manager);
  button.onClick.subscribe([m] {
    if (m) m->HandleFreeButton();
  });
}

// The particle layer has to come first: the burst is parented to its CanvasRect, which must be set
// by then. The burst's object starts inactive.
void buildRewardParticles(RectTransform& canvas, UiManagerScript& windows, GameObject& gemIcon) {
  ParticleController& particles = buildParticleLayer(canvas, gemIcon);
  windows.particleController = particles;
  RectTransform& hit = ui::element("hitParticle", *particles.CanvasRect);
  hit.place({0, 0}, {10, 10});
  auto& burst = hit.gameObject().addComponent<CanvasBurst>();
  burst.setColor(pal::gold);
  windows.hitParticle = burst;
  hit.gameObject().setActive(false);
}

}  // namespace game::scenes
