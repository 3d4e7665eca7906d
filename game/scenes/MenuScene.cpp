// The menu scene ("FirstScene"): the main menu over a background, the level mode, the
// settings panel, the store, the daily rewards and the free-gem offer, with the window
// manager that serves the back key. Layout in reference canvas pixels (1080 x 1920, y down).

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Economy/GemsCounter.h"
#include "game/Levels/LevelModeScreen.h"
#include "game/Levels/LevelSelectionUI.h"
#include "game/Screens/GlobalParametersRegisterer.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/UiManagerScript.h"
#include "game/Screens/UiPopController.h"
#include "game/Screens/UiSettingsScript.h"
#include "game/common/HudStyle.h"
#include "game/common/PlayView.h"
#include "game/scenes/GameServicesPanels.h"
#include "game/scenes/LevelGridPanels.h"
#include "game/scenes/RewardPanels.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/StorePanel.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr int kMenuSortingOrder = 5;

// Two layers of the same size: a steel base that stays visible and a green "Check" above it.
// Showing the check turns the whole button green, and hiding it uncovers the base.
Toggle& toggle(RectTransform& row, const char* name) {
  RectTransform& rt = hud::box(row, name, {1, 0.5f}, {150, 110}, {-90, 0});
  auto& bg = rt.gameObject().addComponent<Image>(hud::sprite::button, pal::steel);
  bg.setType(Image::Type::Sliced);
  bg.setBorder({40, 40, 40, 40});
  auto& t = rt.gameObject().addComponent<Toggle>();
  RectTransform& check = hud::box(rt, "Check", {0.5f, 0.5f}, {150, 110});
  auto& on = check.gameObject().addComponent<Image>(hud::sprite::button, pal::green);
  on.setType(Image::Type::Sliced);
  on.setBorder({40, 40, 40, 40});
  // The check covers the base completely, so it must let touches through to the base, whose object
  // carries the Toggle.
  on.setRaycastTarget(false);
  hud::image(hud::box(check, "Icon", {0.5f, 0.5f}, {70, 70}, {0, -4}), "Sprites/UI/icon_check").setRaycastTarget(false);
  // Passes the whole check object, so the tick icon inside it appears and disappears along with
  // the green face.
  t.setCheckGraphic(&check.gameObject());
  return t;
}

// Fill and handle ignore touches, which leaves the track's own image to receive them for the
// Slider. The handle is 96 pixels high against a 60 pixel track and so stands out 18 above and
// below.
Slider& slider(RectTransform& panel, const char* name, float y) {
  RectTransform& rt = hud::box(panel, name, {0.5f, 0}, {720, 60}, {0, y});
  auto& track = rt.gameObject().addComponent<Image>(hud::sprite::button, pal::steel);
  track.setType(Image::Type::Sliced);
  track.setBorder({40, 40, 40, 40});
  auto& s = rt.gameObject().addComponent<Slider>();
  RectTransform& fill = ui::element("Fill", rt);
  fill.stretch();
  auto& f = fill.gameObject().addComponent<Image>(hud::sprite::button, pal::blue);
  f.setType(Image::Type::Sliced);
  f.setBorder({40, 40, 40, 40});
  f.setRaycastTarget(false);
  RectTransform& handle = hud::box(rt, "Handle", {0, 0.5f}, {96, 96});
  hud::image(handle, hud::sprite::roundButton, pal::gold).setRaycastTarget(false);
  s.setFill(&fill);
  s.setHandle(&handle);
  return s;
}

// Builds the panel and stores its controls in the fields of UiSettingsScript. No toggle or slider
// gets a value or a handler here; the close button goes through the menu, which also keeps the
// returned object as settingUI.
GameObject& settingsPanel(RectTransform& canvas, LevelSelectionUI& menu) {
  Image& dim = hud::backdrop(canvas, "settingUI");
  RectTransform& root = *dim.rectTransform();
  auto& settings = root.gameObject().addComponent<UiSettingsScript>();
  RectTransform& box = hud::box(root, "SettingsPanel", {0.5f, 0.5f}, {920, 1100});
  hud::panel(box);
  hud::label(hud::box(box, "SettingsTitle", {0.5f, 0}, {700, 100}, {0, 100}), "Settings/Title", 72, pal::purple);
  Button& close = hud::roundButton(box, "btnExitSettings", {1, 0}, 120, {-80, 80}, pal::red, "Sprites/UI/icon_close");
  Handle<LevelSelectionUI> m(menu);
  // Captures a handle and tests it, so a tap after the menu is destroyed does nothing.
  close.onClick.subscribe([m] {
    if (m) m->HandleExitSettingsButton();
  });

  // Returns the row so that a toggle can be put at its right end. The label covers x 0 to 520 and
  // the toggle starts at 760 - 90 - 75 = 595, so 75 pixels stay free between them.
  auto row = [&](const char* name, const char* term, float y) -> RectTransform& {
    RectTransform& r = hud::box(box, name, {0.5f, 0}, {760, 120}, {0, y});
    hud::label(hud::box(r, "Label", {0, 0.5f}, {520, 90}, {260, 0}), term, 52, pal::ink).setAlign(TextAlign::Left);
    return r;
  };
  settings.musicToggle = toggle(row("MusicRow", "Settings/Music", 250), "musicToggle");
  settings.mainMusicSlider = slider(box, "mainMusicSlider", 360);
  settings.soundToggle = toggle(row("SoundRow", "Settings/Sound", 500), "soundToggle");
  settings.sfxMusicSlider = slider(box, "sfxMusicSlider", 610);

  hud::label(hud::box(box, "LanguageLabel", {0.5f, 0}, {760, 90}, {0, 770}), "Settings/Language", 52, pal::ink);
  // The chosen language keeps its colour (it only stops taking taps) and wears a check.
  auto language = [&](const char* name, const char* mark, float x, Color tint, const char* term, Handle<Button>& button,
                      Handle<GameObject>& check) {
    // At x -190 and 190 the two 360 pixel wide buttons leave a gap of 20 between them.
    Button& b = hud::button(box, name, {0.5f, 0}, {360, 140}, {x, 900}, tint, nullptr, term);
    b.tints.disabled = Color::white();
    RectTransform& badge = hud::box(*b.getComponent<RectTransform>(), mark, {1, 0}, {76, 76}, {-14, 14});
    hud::image(badge, hud::sprite::roundButton, pal::green).setRaycastTarget(false);
    hud::image(hud::box(badge, "Icon", {0.5f, 0.5f}, {44, 44}, {0, -2}), "Sprites/UI/icon_check")
        .setRaycastTarget(false);
    // Both marks start hidden, so no language looks chosen until the settings script turns one on.
    badge.gameObject().setActive(false);
    // `button` and `check` are references to fields of the settings script, so these assignments
    // are what connects it to the controls.
    button = b;
    check = badge.gameObject();
  };
  language("btnLanguageEn", "markLanguageEn", -190, pal::blue, "Settings/LangEnglish", settings.btnLanguageEn,
           settings.markLanguageEn);
  language("btnLanguageEs", "markLanguageEs", 190, pal::orange, "Settings/LangSpanish", settings.btnLanguageEs,
           settings.markLanguageEs);
  // For testers: a notification a few seconds from now.
  Button& testNotification = hud::button(box, "btnTestNotification", {0.5f, 0}, {460, 96}, {0, 1026}, pal::purple,
                                         nullptr, "Settings/TestNotification");
  // Captures nothing and looks the manager up at the moment of the tap, so it does not matter
  // whether one exists while the panel is built.
  testNotification.onClick.subscribe([] {
    if (UiManagerScript* ui = UiManagerScript::Instance()) ui->ScheduleLocalNotification();
  });
  return root.gameObject();
}

// Most buttons are only stored in the menu's fields, with no handler added here. The store button
// is the exception that is wired on the spot, and the free-gem button goes to buildFreeGemOffer.
// The panels are created after the buttons, so they come later on the canvas.
void mainButtons(RectTransform& canvas, LevelSelectionUI& menu) {
  menu.btnLevelMode = hud::button(canvas, "btnLevelMode", {0.5f, 0}, {640, 190}, {0, 900}, pal::green,
                                  "Sprites/UI/icon_play", "Menu/Play");
  menu.btnSurvivalMode = hud::button(canvas, "btnSurvivalMode", {0.5f, 0}, {640, 190}, {0, 1120}, pal::purple,
                                     "Sprites/UI/icon_infinity", "Menu/Endless");
  // Two rows of round buttons, each centred over the buttons it shows (the free-gem offer
  // hides itself while it has nothing to give; one sound button stands for the other).
  auto row = [&](const char* name, float y) -> RectTransform& {
    RectTransform& rt = hud::box(canvas, name, {0.5f, 0}, {1080, 160}, {0, y});
    auto& grid = rt.gameObject().addComponent<GridLayoutGroup>();
    // Cells of 160 with gaps of 40 make n buttons 200 * n - 40 wide. The top row takes 760 with
    // one of its two sound buttons hidden; the bottom row takes 560, or 360 without the free-gem
    // offer. Even five buttons, at 960, fit the 1080 pixel row.
    grid.cellSize = {160, 160};
    grid.spacing = {40, 0};
    grid.alignment = {0.5f, 0.5f};
    grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 1;
    return rt;
  };
  RectTransform& top = row("TopButtons", 1360);
  RectTransform& bottom = row("BottomButtons", 1570);
  auto round = [&](RectTransform& parent, const char* name, Color tint, const char* icon) -> Button& {
    // No offset is given, because the row's GridLayoutGroup sets the position.
    return hud::roundButton(parent, name, {0.5f, 0.5f}, 160, {}, tint, icon);
  };
  menu.btnSetting = round(top, "btnSetting", pal::blue, "Sprites/UI/icon_settings");
  menu.btnSoundOn = round(top, "btnSoundOn", pal::sky, "Sprites/UI/icon_sound_on");
  menu.btnSoundOff = round(top, "btnSoundOff", pal::steel, "Sprites/UI/icon_sound_off");
  menu.btnDaily = round(top, "btnDaily", pal::orange, "Sprites/UI/icon_gift");
  Button& store = round(top, "btnStore", pal::pink, "Sprites/UI/icon_store");
  menu.btnLeaderboard = round(bottom, "btnLeaderboard", pal::gold, "Sprites/UI/icon_trophy");
  menu.btnAchievement = round(bottom, "btnAchievement", pal::green, "Sprites/UI/icon_medal");
  Button& freeGems = round(bottom, "btnFreeGems", pal::purple, "Sprites/UI/icon_ad");

  menu.dailyUI = buildDailyPanel(canvas, menu);
  Handle<LevelSelectionUI> m(menu);
  // The outer lambda may take `m` by reference since it is used only inside this function. The
  // click handler outlives the function, so it copies both handles and tests them on each tap.
  auto opens = [&m](Button& button, UiPopController& notice) {
    Handle<UiPopController> n(notice);
    button.onClick.subscribe([m, n] {
      if (m && n) m->ShowNotice(*n);
    });
  };
  opens(store, buildStorePanel(canvas));
  buildFreeGemOffer(canvas, freeGems);
}

// Returns the counter's icon, where reward gems land.
GameObject& gemCounter(RectTransform& canvas) {
  RectTransform& gems = hud::box(canvas, "GemCounter", {1, 0}, {230, 110}, {-150, 110});
  hud::panel(gems);
  Image& icon = hud::image(hud::box(gems, "GemIcon", {0, 0.5f}, {70, 70}, {56, -2}), "Sprites/gem");
  auto& counter = gems.gameObject().addComponent<GemsCounter>();
  // The "0" is a starting text; the counter gets the label so that it can write the amount.
  counter.gemsText = hud::label(hud::box(gems, "gemsText", {1, 0.5f}, {130, 70}, {-80, -2}), "0", 54, pal::ink, true);
  return icon.gameObject();
}

}  // namespace

// Builds the whole scene in one pass, and the order matters: the menu script has to exist before
// the builders that fill its fields, and objects created later on the canvas lie over earlier
// ones.
void buildMenuScene(Scene& s) {
  GameObject& bg = s.createObject("Background");
  // Twice the half extents of the play view, so the picture spans the full view in both
  // directions.
  bg.addComponent<SpriteRenderer>("Sprites/Backgrounds/001", Vec2{2 * PlayView::kHalfWidth, 2 * PlayView::kHalfHeight},
                                  SortingLayer::Background, 0);

  GameObject& root = s.createObject("MenuUI");
  auto& canvas = root.addComponent<RectTransform>();
  root.addComponent<Canvas>().setSortingOrder(kMenuSortingOrder);
  root.addComponent<GlobalParametersRegisterer>();
  auto& windows = root.addComponent<UiManagerScript>();
  auto& menu = root.addComponent<LevelSelectionUI>();

  hud::image(hud::box(canvas, "Logo", {0.5f, 0}, {860, 430}, {0, 470}), "Sprites/logo");
  // Kept until the last step, where it becomes the target of the reward particles.
  GameObject& gemIcon = gemCounter(canvas);
  mainButtons(canvas, menu);
  // Level mode and the panels lie over the menu, in the order they can stack.
  menu.levelScrollView = BuildLevelModeScreen(canvas, menu.btnExitLevelChooser);
  // Dereferences levelScrollView, so it must follow the line that sets it. The level list inside
  // that screen receives the button to the grid.
  buildLevelGridPanels(canvas, *menu.levelScrollView);
  menu.settingUI = settingsPanel(canvas, menu);
  buildGameServicesPanels(canvas, menu);
  // Comes last so that the flying gems are drawn over the panels built before.
  buildRewardParticles(canvas, windows, gemIcon);
}

}  // namespace game::scenes
