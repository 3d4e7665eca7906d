// Layout in reference canvas pixels (1080 x 1920, y down): a title and the back button on
// top, the carousel of island cards in the middle with arrows at its sides, the window's
// open button under it, and small figures crossing the sea at the foot of the screen. The
// level list covers the whole screen: title, close button and a grid of five columns, 25
// cells for the 25 levels of an island.

#include "game/Levels/LevelModeScreen.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SnapCarousel.h"
#include "game/Levels/IslandSelectionController.h"
#include "game/Levels/LevelSelectionItemController.h"
#include "game/Levels/LevelSelectionWindow.h"
#include "game/common/HudStyle.h"
#include "game/scenes/IslandFigures.h"

namespace game {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr Color kSea = Color::hex(0x8fd8f5);
constexpr const char* kStar = "Sprites/star";

// `number` counts from 1 and goes into the object names as well as onto the flag. The card gets
// its look here; its star counts and tap handler come later from IslandSelectionController::Setup,
// through the handles set below.
void islandCard(RectTransform& content, int number) {
  RectTransform& card = ui::element("Island" + std::to_string(number), content);
  auto& controller = card.gameObject().addComponent<IslandSelectionController>();
  // ShowAsSilhouette finds the pictures to darken by the names "Island", "Palm" and "Objects", so
  // renaming one here would leave it in color on a locked island.
  hud::image(hud::box(card, "Island", {0.5f, 0.5f}, {760, 520}, {0, 120}), "Sprites/UI/island");
  hud::image(hud::box(card, "Palm", {0.5f, 0.5f}, {300, 420}, {-170, -80}), "Sprites/UI/palm");
  hud::image(hud::box(card, "Objects", {0.5f, 0.5f}, {260, 200}, {180, 60}), "Sprites/UI/island_objects");

  RectTransform& flag = hud::box(card, "IslandNumber", {0.5f, 0}, {150, 150}, {0, 90});
  hud::image(flag, hud::sprite::roundButton, pal::gold);
  hud::label(hud::box(flag, "IslandNumberText", {0.5f, 0.5f}, {120, 100}, {0, -4}), std::to_string(number), 70,
             pal::ink, true);

  RectTransform& counter = hud::box(card, "StarCounter", {0.5f, 1}, {360, 110}, {0, -90});
  hud::panel(counter);
  hud::image(hud::box(counter, "StarIcon", {0, 0.5f}, {76, 76}, {60, -2}), kStar);
  controller.coinsText =
      hud::label(hud::box(counter, "coinsText", {1, 0.5f}, {240, 70}, {-140, -2}), "0 / 0", 50, pal::ink, true);
  controller.starCounter = counter.gameObject();

  // Has the same anchor and offset as the star counter, because a silhouette shows this panel in
  // the counter's place. It starts hidden, as a card is taken to be open until Setup finds
  // otherwise.
  RectTransform& locked = hud::box(card, "islandLocked" + std::to_string(number), {0.5f, 1}, {480, 110}, {0, -90});
  hud::panel(locked);
  hud::image(hud::box(locked, "LockIcon", {0, 0.5f}, {76, 76}, {60, -2}), "Sprites/UI/icon_lock");
  hud::label(hud::box(locked, "LockedText", {1, 0.5f}, {360, 70}, {-200, -2}), "Menu/ComingSoon", 44, pal::ink)
      .setWrap(false);
  controller.lockedBadge = locked.gameObject();
  locked.gameObject().setActive(false);

  // A clear button over the island: the picture itself is what the player taps.
  RectTransform& tap = hud::box(card, "islandCard" + std::to_string(number), {0.5f, 0.5f}, {760, 640}, {0, 40});
  // Alpha 0 keeps the image invisible while it gives the button an area to be tapped.
  tap.gameObject().addComponent<Image>(std::string(), Color(1, 1, 1, 0));
  auto& button = tap.gameObject().addComponent<Button>();
  button.setPlaysClickSound(true);
  controller.selectButton = button;
}

// The window's Open button is offered only where there is a list to open: not on a locked
// island, nor on the seventh, which has none.
class OpenFollowsIsland : public Behaviour {
 public:
  // Has to be set before the first lateUpdate, which asserts it.
  Handle<LevelSelectionWindow> window;

  // Checks again on every late update, so the button follows the carousel and a card that turns
  // into a silhouette without needing an event from either.
  void lateUpdate() override {
    VX_ASSERT(window, "made with the level mode screen, beside its window");
    Button* open = window->selectButton.get();
    if (!open) return;
    const auto& islands = window->Islands();
    const int index = window->CurrentIsland();
    // The range tests come before islands[index], so an index outside the list, or an empty list,
    // counts as locked. CurrentIsland counts from 0 and kIslandWithoutList from 1, hence the + 1.
    const bool locked = index < 0 || index >= static_cast<int>(islands.size()) || !islands[index] ||
                        islands[index]->IsSilhouette() || index + 1 == LevelSelectionWindow::kIslandWithoutList;
    open->gameObject().setActive(!locked);
  }
};

// Makes one cell of the level grid with no level in it yet: the text is blank and the controller
// only receives handles to its parts. The cell is returned inactive, and OnItemAppear later gives
// it its level index.
GameObject& levelItem(Transform& content) {
  GameObject& go = content.gameObject().scene().createObject("levelItem", &content);
  // Fields first: the controller wakes when the list shows the cell.
  go.setActive(false);
  auto& rt = go.addComponent<RectTransform>();
  auto& item = go.addComponent<LevelSelectionItemController>();
  // Stretched, not sliced: the cells are nearly square, and slices of a cell a fraction of
  // a pixel wide show seams.
  auto& bg = go.addComponent<Image>("Sprites/UI/level_tile");
  auto& button = go.addComponent<Button>();
  button.setTargetGraphic(&bg);
  item.background = bg;
  item.selectLevelButton = button;
  item.levelText = hud::label(hud::box(rt, "levelText", {0.5f, 0}, {170, 70}, {0, 62}), "", 44, Color::white(), true);
  // The label, stars, lock and gem all refuse touches, so a tap on any of them goes to the cell's
  // own button.
  item.levelText->setRaycastTarget(false);
  // The stars sit at x offsets -54, 0 and 54. At 52 pixels wide they leave a gap of 2, and coins
  // holds them from left to right.
  for (int i = 0; i < 3; ++i) {
    Image& star =
        hud::image(hud::box(rt, "coin" + std::to_string(i), {0.5f, 1}, {52, 52}, {(i - 1) * 54.0f, -50}), kStar);
    star.setRaycastTarget(false);
    item.coins.emplace_back(star);
  }
  RectTransform& lock = hud::box(rt, "lockImage", {0, 0}, {56, 56}, {20, 20});
  hud::image(lock, "Sprites/UI/icon_lock").setRaycastTarget(false);
  item.lockImage = lock.gameObject();
  RectTransform& gem = hud::box(rt, "gemImage", {1, 0}, {60, 60}, {-18, 18});
  Image& gemArt = hud::image(gem, "Sprites/gem");
  gemArt.setRaycastTarget(false);
  item.gemImage = gemArt;
  gem.gameObject().setActive(false);
  return go;
}

// Builds the full-screen level list and hands its holder, title and list to the window, which
// controls them from then on.
void buildLevelList(RectTransform& root, LevelSelectionWindow& window) {
  Image& back = hud::backdrop(root, "levelsHolder", pal::cream);
  RectTransform& holder = *back.rectTransform();
  window.levelsHolder = holder.gameObject();
  window.titleCapter =
      hud::label(hud::box(holder, "titleCapter", {0.5f, 0}, {640, 110}, {0, 110}), "", 80, pal::purple, true);
  Button& close =
      hud::roundButton(holder, "btnExitLevelList", {0, 0}, 140, {100, 110}, pal::purple, "Sprites/UI/icon_back");
  // The handler keeps a handle instead of a reference and tests it on each tap, so it does nothing
  // once the window is gone.
  Handle<LevelSelectionWindow> w(window);
  close.onClick.subscribe([w] {
    if (w) w->HandleExitLevelList();
  });

  RectTransform& viewport = hud::box(holder, "levelSelector", {0.5f, 0}, {1000, 1640}, {0, 1040});
  viewport.gameObject().addComponent<Image>(std::string(), Color(1, 1, 1, 0));
  auto& scroll = viewport.gameObject().addComponent<ScrollRect>();
  RectTransform& content = ui::element("LevelsContent", viewport);
  scroll.setContent(&content);
  scroll.setViewport(&viewport);
  auto& list = viewport.gameObject().addComponent<RecyclingList>();
  list.columns = 5;
  // Five columns put 25 levels in five rows: 5 * 200 + 4 * 26 = 1104 pixels before padding, which
  // fits the viewport's height of 1640.
  list.itemSize = {0, 200};
  list.spacing = {18, 26};
  list.padding = {10, 20};
  list.setFactory(levelItem);
  // The factory's cells carry no level data, so the index passed on here is what ties a cell to a
  // level.
  list.onItemAppear = [](GameObject& go, int index) {
    if (auto* item = go.getComponent<LevelSelectionItemController>()) item->OnItemAppear(index);
  };
  window.levelSelector = list;
  // The list covers the whole screen, so it starts hidden and leaves the island carousel in view.
  holder.gameObject().setActive(false);
}

}  // namespace

// Builds the screen under `canvas` and returns its root. The back button is handed out through
// `exitButton` with no click handler attached, so leaving the screen is up to the caller.
GameObject& BuildLevelModeScreen(RectTransform& canvas, Handle<Button>& exitButton) {
  Image& sea = hud::backdrop(canvas, "levelScrollView", kSea);
  RectTransform& root = *sea.rectTransform();
  // Added before its parts exist: the selector, holder, open button and level list are assigned
  // further down, so the window must not use them until this function has returned.
  auto& window = root.gameObject().addComponent<LevelSelectionWindow>();
  scenes::buildIslandFigures(root);  // over the sea, under everything else
  hud::label(hud::box(root, "IslandsTitle", {0.5f, 0}, {640, 110}, {0, 110}), "Levels/Islands", 80, pal::ink);
  exitButton =
      hud::roundButton(root, "btnExitLevelChooser", {0, 0}, 140, {100, 110}, pal::purple, "Sprites/UI/icon_back");

  RectTransform& viewport = hud::box(root, "islandSelector", {0.5f, 0}, {1080, 1060}, {0, 860});
  viewport.gameObject().addComponent<Image>(std::string(), Color(1, 1, 1, 0));
  auto& carousel = viewport.gameObject().addComponent<SnapCarousel>();
  carousel.horizontal = true;
  carousel.vertical = false;
  RectTransform& content = ui::element("islandsHolder", viewport);
  for (int n = 1; n <= kIslandCards; ++n) islandCard(content, n);
  carousel.setContent(&content);
  carousel.setViewport(&viewport);
  // Equal to the viewport's width, so one island card fills the view at a time.
  carousel.setPageWidth(1080);
  // Runs after the cards are made and the content, viewport and page width are set, since the page
  // layout depends on them.
  carousel.layoutPages();
  window.islandSelector = carousel;
  window.islandsHolder = content.gameObject();

  Handle<LevelSelectionWindow> w(window);
  // The step gives both the direction and the side. For -1 the anchor is the left edge and the
  // offset -1 * -90 = 90; for 1 it is the right edge and -90, so each arrow sits 90 pixels inside
  // its edge.
  for (int step : {-1, 1}) {
    Button& arrow = hud::roundButton(root, step < 0 ? "btnPrevIsland" : "btnNextIsland", {step < 0 ? 0.0f : 1.0f, 0},
                                     120, {step * -90.0f, 880}, pal::sky,
                                     step < 0 ? "Sprites/UI/icon_chevron_left" : "Sprites/UI/icon_chevron_right");
    // step is captured by value because the loop variable no longer exists when the arrow is
    // tapped.
    arrow.onClick.subscribe([w, step] {
      if (w) w->ShowNeighbourIsland(step);
    });
  }
  // OpenFollowsIsland reads this handle on each late update to show or hide the button.
  window.selectButton = hud::button(root, "selectButton", {0.5f, 0}, {560, 170}, {0, 1520}, pal::green,
                                    "Sprites/UI/icon_play", "Levels/Open");
  // The window is assigned in the same statement that adds the component, so its assertion holds
  // from the first frame.
  root.gameObject().addComponent<OpenFollowsIsland>().window = window;
  // Built last so that the list, once opened, lies over the carousel, arrows and buttons.
  buildLevelList(root, window);
  return root.gameObject();
}

}  // namespace game
