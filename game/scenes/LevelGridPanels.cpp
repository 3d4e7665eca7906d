// Layout in reference canvas pixels (1080 x 1920, y down). Both views cover the screen with
// a title, a back button at the top left and the next view's button at the top right. The
// grid shows pages of 4 x 3 level buttons side by side, one page a screen; the map is a
// list of two columns of decorated tiles.

#include "game/scenes/LevelGridPanels.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ImageFlipbook.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Levels/LevelButtonController.h"
#include "game/Levels/LevelScroller.h"
#include "game/Levels/LevelSelectionItem.h"
#include "game/Levels/LevelSelectionWindow.h"
#include "game/Levels/ListSubController.h"
#include "game/Levels/ScrollviewSnap.h"
#include "game/Screens/UiManagerScript.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr const char* kStar = "Sprites/star";
// Tints locked levels in both views: the grid gets it as its disableColor, and showTile puts it on
// a locked map tile, so a change here shows in both.
constexpr Color kLocked{0.55f, 0.58f, 0.66f, 1};
// A page of the grid and the gap between two: one page a screen.
constexpr Vec2 kPageCell{1000, 1100};
// Page width and gap must add up to the 1080 pixel viewport, or the page step no longer matches
// the screen: 1000 + 80 = 1080.
constexpr float kPageGap = 80;
// Has to match the layout in levelPage: four columns by three rows make 12. The rows take 4 * 220
// + 3 * 20 = 940 of the 1000 pixel width and 3 * 300 + 2 * 40 = 980 of the 1100 pixel height.
constexpr int kButtonsPerPage = 12;

// Shows `panel` and puts it on the window stack; its own back button takes it off again.
void opensOnStack(Button& opener, GameObject& panel, Button& close) {
  // The callbacks hold a handle instead of a reference, so a tap that comes after the panel is
  // destroyed finds null.
  Handle<GameObject> p(panel);
  opener.onClick.subscribe([p] {
    GameObject* go = p.get();
    if (!go) return;
    go->setActive(true);
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PushWindow(*go);
  });
  // PopWindow is not told which panel to remove, so this relies on the closing panel being the
  // last one pushed. The views nest that way: the map opens from a button on the grid and goes on
  // the stack after it.
  close.onClick.subscribe([p] {
    if (GameObject* go = p.get()) go->setActive(false);
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->PopWindow();
  });
}

struct PanelNames {
  // Object name of the panel's root; the title's object is named after it with "Title" appended.
  const char* panel;
  const char* title;  // localization term
  const char* close;  // its back button
};

// Hands the back button out through `close` so that the caller can wire it. The title is 640 wide
// and centred, so it spans x 220 to 860; the back button ends at 170 and the next view's button
// starts at 910, which leaves 50 pixels on either side.
RectTransform& screenPanel(RectTransform& canvas, const PanelNames& names, Color background, Button*& close) {
  RectTransform& root = *hud::backdrop(canvas, names.panel, background).rectTransform();
  // One line that shrinks: longer languages must not run into the buttons beside it.
  hud::label(hud::box(root, std::string(names.panel) + "Title", {0.5f, 0}, {640, 110}, {0, 110}), names.title, 80,
             pal::purple)
      .setWrap(false);
  close = &hud::roundButton(root, names.close, {0, 0}, 140, {100, 110}, pal::purple, "Sprites/UI/icon_back");
  return root;
}

// --- the paged grid -------------------------------------------------------------------

void levelButton(GameObject& root) {
  // Runs as the builder of an ObjectTemplate, so it sets up one blank button: the number label is
  // empty and the three stars are off. Nothing here knows the level.
  auto& rt = root.addComponent<RectTransform>();
  rt.place({0, 0}, {220, 300});
  auto& bg = root.addComponent<Image>("Sprites/UI/level_tile");
  auto& button = root.addComponent<Button>();
  button.setTargetGraphic(&bg);
  auto& stars = root.addComponent<LevelButtonController>();
  Image* slots[3] = {};
  for (int i = 0; i < 3; ++i) {
    // Offsets are -64, 0 and 64, so the 60 pixel slots stand 4 pixels apart around the middle of
    // the button, 52 pixels above its bottom edge.
    RectTransform& at = hud::box(rt, "starSlot" + std::to_string(i), {0.5f, 1}, {60, 60}, {(i - 1) * 64.0f, -52});
    hud::image(at, "Sprites/UI/star_slot").setRaycastTarget(false);
    // The earned star is a child of its slot and has the same size, so switching it on covers the
    // empty slot picture and switching it off reveals it again.
    Image& star = hud::image(hud::box(at, "star", {0.5f, 0.5f}, {60, 60}), kStar);
    star.setRaycastTarget(false);
    star.gameObject().setActive(false);
    slots[i] = &star;
  }
  // Left to right as in the level list: time, scenario, bullet time.
  slots[0]->gameObject().setName("timeStar");
  slots[1]->gameObject().setName("scenarioStar");
  slots[2]->gameObject().setName("bulletTimeStar");
  stars.timeStar = *slots[0];
  stars.scenarioStar = *slots[1];
  stars.bulletTimeStar = *slots[2];
  hud::label(hud::box(rt, "levelNumber", {0.5f, 0}, {180, 110}, {0, 100}), "", 80, Color::white(), true)
      .setRaycastTarget(false);
}

// Builds one empty page for the page template. Its cells repeat the size given in levelButton, so
// the two have to change together.
void levelPage(GameObject& root) {
  auto& rt = root.addComponent<RectTransform>();
  rt.place({0, 0}, kPageCell);
  // The page background takes no touches, so a swipe that starts between two buttons falls through
  // to the viewport, which carries the ScrollRect.
  hud::panel(rt).setRaycastTarget(false);
  auto& grid = root.addComponent<GridLayoutGroup>();
  grid.cellSize = {220, 300};
  grid.spacing = {20, 40};
  grid.alignment = {0.5f, 0.5f};
  grid.constraintCount = 4;
}

// Builds the view once and leaves it hidden; `opener` only shows it. The returned object lets the
// caller place the map's button on the grid.
GameObject& gridPanel(RectTransform& canvas, Button& opener) {
  Button* close = nullptr;
  RectTransform& root = screenPanel(canvas, {"levelGrid", "Levels/AllLevels", "btnExitLevelGrid"}, pal::cream, close);
  opensOnStack(opener, root.gameObject(), *close);

  // Centred at y 1000 and 1500 high, the viewport covers 250 to 1750, between the title, which
  // ends at 165, and the swipe hint, which starts at 1770.
  RectTransform& viewport = hud::box(root, "levelGridView", {0.5f, 0}, {1080, 1500}, {0, 1000});
  // Fully transparent: it is there to give the viewport a surface for touches, not to be seen.
  viewport.gameObject().addComponent<Image>(std::string(), Color(1, 1, 1, 0));
  auto& scroll = viewport.gameObject().addComponent<ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  // Anchored at the viewport's left middle: the content's x is how far the pages moved.
  RectTransform& content = ui::element("levelGridContent", viewport);
  content.setAnchors({0, 0.5f}, {0, 0.5f});
  content.setPivot({0, 0.5f});
  auto& pages = content.gameObject().addComponent<GridLayoutGroup>();
  pages.cellSize = kPageCell;
  pages.spacing = {kPageGap, 0};
  // Half a gap before the first page centres it: it covers x 40 to 1040 of the 1080 pixel
  // viewport. Each further page starts 1080 later, so the third one is centred when the content's
  // x is -2160.
  pages.padding = {kPageGap / 2, 0};
  pages.alignment = {0, 0.5f};
  // A single fixed row makes further pages extend the content sideways, the one direction this
  // ScrollRect moves in.
  pages.constraint = GridLayoutGroup::Constraint::FixedRowCount;
  pages.constraintCount = 1;
  scroll.setContent(&content);
  scroll.setViewport(&viewport);
  viewport.gameObject().addComponent<ScrollviewSnap>();

  auto& scroller = root.gameObject().addComponent<LevelScroller>();
  scroller.content = content;
  // The scroller receives builders, not finished objects, so the number of pages and buttons is
  // not fixed here.
  scroller.levelButtonTemplate = ObjectTemplate("levelButton", levelButton);
  scroller.pageTemplate = ObjectTemplate("levelPage", levelPage);
  scroller.levelNumberInAGroup = kButtonsPerPage;
  scroller.disableColor = kLocked;
  hud::label(hud::box(root, "levelGridHint", {0.5f, 1}, {900, 80}, {0, -110}), "Levels/SwipePages", 44, pal::ink);
  root.gameObject().setActive(false);
  return root.gameObject();
}

// --- the decorated map ----------------------------------------------------------------

constexpr const char* kIslandPictures[] = {"Sprites/Islands/islet_palm", "Sprites/Islands/islet_hut",
                                           "Sprites/Islands/islet_rock"};

// The builder captures size, time and frames by value because it runs later, when the caller's
// temporary vector is gone. `frames` must not be empty, since its first entry is the picture shown
// at the start.
ObjectTemplate decoration(const char* name, Vec2 size, float frameTime, const std::vector<std::string>& frames) {
  return ObjectTemplate(name, [size, frameTime, frames](GameObject& root) {
    auto& rt = root.addComponent<RectTransform>();
    rt.place({0.5f, 0.5f}, size);
    hud::image(rt, frames.front()).setRaycastTarget(false);
    auto& flipbook = root.addComponent<ImageFlipbook>();
    flipbook.frames = frames;
    flipbook.frameTime = frameTime;
  });
}

// Factory for the recycling list: makes a tile without a level, which showTile fills in whenever
// the list assigns it an index. Whatever depends on the level belongs there, not here.
GameObject& mapTile(Transform& content) {
  GameObject& go = content.gameObject().scene().createObject("levelTile", &content);
  go.setActive(false);
  auto& rt = go.addComponent<RectTransform>();
  auto& bg = go.addComponent<Image>(hud::sprite::panel);
  bg.setType(Image::Type::Sliced);
  bg.setBorder({48, 48, 48, 48});
  auto& button = go.addComponent<Button>();
  button.setTargetGraphic(&bg);
  auto& item = go.addComponent<LevelSelectionItem>();
  Handle<LevelSelectionItem> self(item);
  // Subscribed once per tile, in the factory. Doing it in showTile would add another handler at
  // each reuse, and one tap would then fire several times.
  button.onClick.subscribe([self] {
    if (self) self->OnClickButton();
  });
  for (int i = 0; i < 3; ++i) {
    RectTransform& slot = hud::box(rt, "slot" + std::to_string(i), {0.5f, 0.5f}, {140, 140}, {(i - 1) * 150.0f, 10});
    // Starts with no sprite and zero alpha, so a slot that gets no picture stays invisible.
    Image& picture = hud::image(slot, std::string(), Color(0, 0, 0, 0));
    picture.setRaycastTarget(false);
    // Kept in slot order, so images[0] is the left slot and images[2] the right one.
    item.images.emplace_back(picture);
  }
  hud::label(hud::box(rt, "levelText", {0.5f, 0}, {300, 70}, {0, 50}), "", 48, pal::ink, true).setRaycastTarget(false);
  RectTransform& lock = hud::box(rt, "lockImage", {0, 0}, {56, 56}, {44, 44});
  hud::image(lock, "Sprites/UI/icon_lock").setRaycastTarget(false);
  return go;
}

// The map follows the unlock rule of the other views: a locked tile cannot be tapped.
void showTile(GameObject& go, const ListSubController& picker, int index) {
  auto* item = go.getComponent<LevelSelectionItem>();
  if (!item) return;
  // Has to come first: the name, the lock state and the text below all read item->level, which on
  // a reused tile could still belong to its previous index.
  item->OnItemAppear(picker, index);
  go.setName("levelTile" + std::to_string(item->level));
  Services& s = go.scene().services();
  bool open = LevelScroller::IsPlayable(*s.prefs, item->level);
  // Both outcomes are written each time, because a reused tile may have shown a locked level
  // before and an open one now, or the reverse.
  if (auto* b = go.getComponent<Button>()) b->setInteractable(open);
  if (auto* bg = go.getComponent<Image>()) bg->setColor(open ? Color::white() : kLocked);
  // The parts are found by the names mapTile gave them; renaming one there without changing it
  // here would leave it stale without any error.
  for (Transform* child : go.transform().children()) {
    GameObject& part = child->gameObject();
    if (part.name() == "lockImage") part.setActive(!open);
    if (part.name() == "levelText")
      if (auto* t = part.getComponent<Text>())
        t->setText(s.localization->translate("Levels/LevelAbbre") + " " + std::to_string(item->level));
  }
}

// Builds the panel, the list and its callbacks once. The tap on `opener` then has two handlers:
// the one from opensOnStack, subscribed first, shows the panel, and the one at the end fills the
// list.
GameObject& mapPanel(RectTransform& canvas, Button& opener) {
  Button* close = nullptr;
  RectTransform& root =
      screenPanel(canvas, {"levelMap", "Levels/LevelMap", "btnExitLevelMap"}, Color::hex(0x8fd8f5), close);
  opensOnStack(opener, root.gameObject(), *close);

  RectTransform& viewport = hud::box(root, "levelMapList", {0.5f, 0}, {1000, 1640}, {0, 1040});
  viewport.gameObject().addComponent<Image>(std::string(), Color(1, 1, 1, 0));
  auto& scroll = viewport.gameObject().addComponent<ScrollRect>();
  RectTransform& content = ui::element("levelMapContent", viewport);
  scroll.setContent(&content);
  scroll.setViewport(&viewport);
  auto& picker = viewport.gameObject().addComponent<ListSubController>();
  picker.islandsSprites.assign(std::begin(kIslandPictures), std::end(kIslandPictures));
  // Templates for the small animations; the picker gets them next to the island pictures, and both
  // are at hand when showTile passes it to an item.
  picker.animatedObjects = {
      decoration("Crab", {110, 80}, 0.35f, {"Sprites/Islands/crab_0", "Sprites/Islands/crab_1"}),
      decoration("Flag", {90, 120}, 0.3f, {"Sprites/Islands/flag_0", "Sprites/Islands/flag_1"}),
      decoration("Wave", {130, 70}, 0.45f, {"Sprites/Islands/wave_0", "Sprites/Islands/wave_1"}),
  };
  auto& list = viewport.gameObject().addComponent<RecyclingList>();
  list.columns = 2;
  list.itemSize = {0, 300};
  list.spacing = {24, 24};
  list.padding = {10, 20};
  list.setFactory(mapTile);
  Handle<ListSubController> p(picker);
  // Holds the picker by handle, so a tile that appears after the picker is gone is left unchanged.
  list.onItemAppear = [p](GameObject& go, int index) {
    if (p) showTile(go, *p, index);
  };
  // Counterpart of the OnItemAppear call in showTile, for a tile that leaves the view and may
  // return with another index.
  list.onItemDisappear = [](GameObject& go, int) {
    if (auto* item = go.getComponent<LevelSelectionItem>()) item->OnItemDisappear();
  };
  // Sized and shown afresh each time the map opens.
  Handle<RecyclingList> l(list);
  opener.onClick.subscribe([l] {
    RecyclingList* levels = l.get();
    if (!levels) return;
    // The count and the scroll position are set before setup(), so the list is laid out from the
    // current catalog and not from an earlier visit.
    levels->setItemCount(LevelCatalog::count(*levels->services().resources));
    if (ScrollRect* s = levels->scrollRect()) s->setNormalizedPosition({0, 1});
    levels->setup();
  });
  root.gameObject().setActive(false);
  return root.gameObject();
}

}  // namespace

// Needs a finished level-mode screen: the window, its levelsHolder and that object's RectTransform
// must exist. If one is missing it logs an error and builds neither view, and the caller goes on
// without them.
void buildLevelGridPanels(RectTransform& canvas, GameObject& levelMode) {
  auto* window = levelMode.getComponent<LevelSelectionWindow>();
  GameObject* list = window ? window->levelsHolder.get() : nullptr;
  auto* listRect = list ? list->getComponent<RectTransform>() : nullptr;
  if (!listRect) {
    logError("level views: the level list is missing");
    return;
  }
  // A child of the level list, so it shows and hides with it; the map's button below hangs on the
  // grid in the same way.
  Button& toGrid =
      hud::roundButton(*listRect, "btnLevelGrid", {1, 0}, 140, {-100, 110}, pal::orange, "Sprites/UI/icon_grid");
  GameObject& grid = gridPanel(canvas, toGrid);
  auto& gridRect = *grid.getComponent<RectTransform>();
  Button& toMap =
      hud::roundButton(gridRect, "btnLevelMap", {1, 0}, 140, {-100, 110}, pal::green, "Sprites/UI/icon_map");
  mapPanel(canvas, toMap);
}

}  // namespace game::scenes
