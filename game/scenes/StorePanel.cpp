// The store screen in reference canvas pixels (1080 x 1920, y down): three tabs, a page of
// six slots per kind, arrows that turn the page, the purchase question and the reveal of
// a newly bought character.

#include "game/scenes/StorePanel.h"
#include "game/scenes/ConfirmDialog.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiAnimation.h"
#include "game/Economy/GemsCounter.h"
#include "game/Economy/StoreItems.h"
#include "game/Economy/StoreSlot.h"
#include "game/Economy/UIButtonPageEnabler.h"
#include "game/Economy/UIStoreController.h"
#include "game/Economy/UIStorePageController.h"
#include "game/Gameplay/BulletTrailController.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/ModalWindow.h"
#include "game/Screens/UiManagerScript.h"
#include "game/Screens/UiPopController.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr const char* kGem = "Sprites/gem";
// Two columns of three. An item count that is a multiple of six would leave the last
// sub-page empty (turning always offers one past the full ones): sixteen characters make
// three sub-pages, ten trails two and eight backgrounds two.
constexpr int kColumns = 2;
constexpr int kRows = 3;
constexpr Vec2 kSlotSize{400, 290};

UiAnimationState scaleState(const char* name, float duration, Ease ease, Vec3 to, std::optional<Vec3> from = {}) {
  UiAnimationState st;
  st.name = name;
  st.duration = duration;
  st.ease = ease;
  st.scale = to;
  st.fromScale = from;
  return st;
}

struct PageSetup {
  const char* name;
  eItemStoreType type;
  const char* route;
  const char* prefKey;
  int cost;
};

StoreSlot& slot(RectTransform& page, int j) {
  int row = j / kColumns;
  Vec2 at{(j % kColumns - 0.5f) * (kSlotSize.x + 30), row * (kSlotSize.y + 30) + kSlotSize.y / 2};
  RectTransform& root = hud::box(page, "StoreSlot_" + std::to_string(j), {0.5f, 0}, kSlotSize, at);
  auto& s = root.gameObject().addComponent<StoreSlot>();
  root.gameObject().addComponent<UiAnimation>().addState(
      scaleState("Open", 0.2f, Ease::OutCubic, {1, 1, 1}, Vec3{0.85f, 0.85f, 1}));

  RectTransform& face = ui::element("buyButton", root);
  face.stretch();
  auto& bg = face.gameObject().addComponent<Image>(hud::sprite::button, pal::cream);
  bg.setType(Image::Type::Sliced);
  bg.setBorder({40, 40, 40, 40});
  // Silent: a tap that cannot buy does nothing at all, and equipping has its own sound.
  s.buyButton = face.gameObject().addComponent<Button>();

  Image& item = hud::image(hud::box(face, "itemImage", {0.5f, 0.5f}, {190, 190}, {0, -20}), "");
  item.setRaycastTarget(false);
  s.itemImage = item;
  Image& equip =
      hud::image(hud::box(face, "equipImage", {1, 0}, {80, 80}, {-50, 50}), "Sprites/UI/icon_check", pal::green);
  equip.setRaycastTarget(false);
  s.equipImage = equip;

  RectTransform& info = hud::box(face, "purchaseInfo", {0.5f, 1}, {220, 70}, {0, -50});
  hud::image(hud::box(info, "PriceGem", {0, 0.5f}, {60, 60}, {30, 0}), kGem).setRaycastTarget(false);
  Text& price = hud::label(hud::box(info, "purchaseAmmount", {1, 0.5f}, {140, 64}, {-70, 0}), "10", 50, pal::ink, true);
  s.purchaseAmmount = price;
  s.purchaseInfo = info.gameObject();
  return s;
}

UIStorePageController& page(RectTransform& box, const PageSetup& setup) {
  RectTransform& rt = hud::box(box, setup.name, {0.5f, 0}, {900, 960}, {0, 320 + 480});
  auto& p = rt.gameObject().addComponent<UIStorePageController>();
  p.itemType = setup.type;
  p.resourcesRoute = setup.route;
  p.itemPrefKey = setup.prefKey;
  p.itemCost = setup.cost;
  for (int j = 0; j < kColumns * kRows; ++j) p.slots.emplace_back(&slot(rt, j));
  rt.gameObject().setActive(false);
  return p;
}

// A tab is its word alone: the pages are three long words in some languages.
UIButtonPageEnabler& tab(RectTransform& box, UIStoreController& store, const char* name, float x, eItemStoreType type,
                         const char* term) {
  Button& b = hud::button(box, name, {0.5f, 0}, {290, 130}, {x, 240}, pal::blue, nullptr, term);
  auto& t = b.gameObject().addComponent<UIButtonPageEnabler>();
  t.storeType = type;
  t.store = store;
  auto& anim = b.gameObject().addComponent<UiAnimation>();
  // The selected tab stands a little higher; moved, not scaled, so its sliced art stays crisp.
  for (auto [state, y] : {std::pair{"Open", 226.0f}, std::pair{"Close", 240.0f}}) {
    UiAnimationState st;
    st.name = state;
    st.duration = 0.15f;
    st.position = Vec2{x, y};
    anim.addState(st);
  }
  return t;
}

void reveal(RectTransform& parent, UIStoreController& store) {
  Image& dim = hud::backdrop(parent, "bfdPanel");
  RectTransform& root = *dim.rectTransform();
  // The pop-in and a moment to look: the reveal ends with this state.
  auto& anim = root.gameObject().addComponent<UiAnimation>();
  anim.addState(scaleState("Open", 1.6f, Ease::OutElastic, {1, 1, 1}, Vec3{0.6f, 0.6f, 1}));
  Handle<UIStoreController> s(store);
  anim.onStateEnd.subscribe([s](std::string_view state) {
    if (state == "Open" && s) s->OnBFDEnds();
  });
  // The back key ends the reveal at once.
  root.gameObject().addComponent<ModalWindow>().onBack = [s] {
    if (s) s->OnBFDEnds();
  };
  RectTransform& box = hud::box(root, "BfdBox", {0.5f, 0.5f}, {820, 900});
  hud::panel(box);
  hud::label(hud::box(box, "BfdTitle", {0.5f, 0}, {740, 90}, {0, 110}), "Store/NewCharacter", 64, pal::purple);
  store.bfdCharaterImage = hud::image(hud::box(box, "bfdCharaterImage", {0.5f, 0.5f}, {420, 420}, {0, 0}), "");
  store.characterName = hud::label(hud::box(box, "characterName", {0.5f, 1}, {740, 100}, {0, -120}), "", 60, pal::ink);
  store.bfdPanel = root.gameObject();
  root.gameObject().setActive(false);
}

// Shows the store over the menu on the window stack; its close button takes it off again.
void openStore(UiPopController& notice) {
  GameObject& screen = notice.gameObject();
  screen.setActive(true);
  if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PushWindow(screen);
  Handle<GameObject> shown(&screen);
  notice.OnOpen([shown] {
    if (GameObject* go = shown.get()) go->setActive(false);
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
  });
}

// The menu's balance display opens the store too.
void linkGemCounter(RectTransform& canvas, UiPopController& notice) {
  for (Transform* c : canvas.transform().children()) {
    auto* counter = c->gameObject().getComponent<GemsCounter>();
    if (!counter) continue;
    if (!counter->button) counter->button = c->gameObject().addComponent<Button>();
    Handle<UiPopController> n(notice);
    counter->storeOpener = [n] {
      if (UiPopController* notice = n.get()) openStore(*notice);
    };
  }
}

}  // namespace

UiPopController& buildStorePanel(RectTransform& canvas) {
  Image& dim = hud::backdrop(canvas, "storeUI");
  RectTransform& root = *dim.rectTransform();
  auto& pop = root.gameObject().addComponent<UiPopController>();
  auto& store = root.gameObject().addComponent<UIStoreController>();

  RectTransform& box = hud::box(root, "StorePanel", {0.5f, 0.5f}, {1000, 1560});
  hud::panel(box);
  hud::label(hud::box(box, "StoreTitle", {0.5f, 0}, {560, 100}, {0, 100}), "Menu/Store", 72, pal::purple);
  pop.acceptButton = hud::roundButton(box, "btnExitStore", {1, 0}, 120, {-80, 80}, pal::red, "Sprites/UI/icon_close");

  RectTransform& gems = hud::box(box, "StoreGems", {0, 0}, {230, 100}, {150, 100});
  hud::image(hud::box(gems, "GemIcon", {0, 0.5f}, {64, 64}, {50, 0}), kGem);
  auto& counter = gems.gameObject().addComponent<GemsCounter>();
  counter.gemsText =
      hud::label(hud::box(gems, "StoreGemsText", {1, 0.5f}, {130, 64}, {-80, 0}), "0", 52, pal::ink, true);

  const PageSetup setups[] = {
      {"CharacterPage", eItemStoreType::Character, StoreItems::kCharacterRoute, "Char", 10},
      {"TrailPage", eItemStoreType::Trail, BulletTrailController::RESOURCES_BULLETTRAIL.c_str(),
       BulletTrailController::BULLETTRAIL.c_str(), 10},
      {"BackgroundPage", eItemStoreType::Background, StoreItems::kBackgroundRoute, StoreItems::kBackgroundKey, 20},
  };
  for (const PageSetup& setup : setups) store.pageControllers.emplace_back(&page(box, setup));

  store.currentEnabledButton = tab(box, store, "CharacterTab", -310, eItemStoreType::Character, "Store/Characters");
  tab(box, store, "TrailTab", 0, eItemStoreType::Trail, "Store/Trails");
  tab(box, store, "BackgroundTab", 310, eItemStoreType::Background, "Store/Backgrounds");

  Handle<UIStoreController> s(store);
  hud::roundButton(box, "btnTurnLeft", {0.5f, 1}, 140, {-200, -110}, pal::orange, "Sprites/UI/icon_chevron_left")
      .onClick.subscribe([s] {
        if (s) s->TurnLeft();
      });
  hud::roundButton(box, "btnTurnRight", {0.5f, 1}, 140, {200, -110}, pal::orange, "Sprites/UI/icon_chevron_right")
      .onClick.subscribe([s] {
        if (s) s->TurnRight();
      });

  store.pageNumber =
      hud::label(hud::box(box, "pageNumber", {0.5f, 1}, {220, 80}, {0, -110}), "1 / 1", 48, pal::ink, true);

  // Over the foot of the page, above the arrows; it lets taps through to the slots.
  RectTransform& warning = hud::box(box, "gemWarning", {0.5f, 1}, {640, 100}, {0, -250});
  hud::panel(warning);
  hud::label(hud::box(warning, "gemWarningText", {0.5f, 0.5f}, {600, 70}, {0, -2}), "Store/NotEnoughGems", 44,
             pal::red);
  warning.gameObject().addComponent<CanvasGroup>().setBlocksRaycasts(false);
  store.gemWarning = warning.gameObject();
  warning.gameObject().setActive(false);

  reveal(root, store);
  store.dialogController = scenes::buildConfirmDialog(root, "purchaseDialog", "Sprites/UI/icon_check");

  if (auto* ui = canvas.gameObject().getComponent<UiManagerScript>()) ui->storeScreen = root.gameObject();
  linkGemCounter(canvas, pop);
  root.gameObject().setActive(false);
  return pop;
}

}  // namespace game::scenes
