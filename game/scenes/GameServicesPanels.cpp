// The leaderboard and achievements screens in reference canvas pixels (1080 x 1920, y down).

#include "game/scenes/GameServicesPanels.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/Levels/Achievements.h"
#include "game/Levels/GameServicesScreen.h"
#include "game/Levels/LevelSelectionUI.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

constexpr float kRowWidth = 860;
constexpr float kTextLeft = 180;  // right of the badge
// 860 - 180 - 24 = 656, which leaves a margin of 24 at the right end of the row.
constexpr float kTextWidth = kRowWidth - kTextLeft - 24;

// What the builders need while they add rows. It lives for one builder call, and its pointers own
// nothing.
struct Panel {
  GameObject* root;
  RectTransform* box;
  GameServicesScreen* screen;
};

// The shell both screens share: backdrop, box, icon, title and close button. The exit handler
// comes in as a member function pointer, so each screen closes through its own menu method.
Panel panel(RectTransform& canvas, const char* name, GameServicesScreen::Kind kind, float height, const char* icon,
            const char* title, void (LevelSelectionUI::*exit)(), LevelSelectionUI& menu) {
  Image& dim = hud::backdrop(canvas, name);
  RectTransform& root = *dim.rectTransform();
  auto& screen = root.gameObject().addComponent<GameServicesScreen>();
  screen.kind = kind;
  RectTransform& box = hud::box(root, std::string(name) + "Box", {0.5f, 0.5f}, {960, height});
  hud::panel(box);
  hud::image(hud::box(box, std::string(name) + "Icon", {0.5f, 0}, {120, 120}, {-300, 110}), icon, pal::gold);
  hud::label(hud::box(box, std::string(name) + "Title", {0.5f, 0}, {520, 100}, {20, 110}), title, 68, pal::purple);
  Button& close =
      hud::roundButton(box, std::string(name) + "Close", {1, 0}, 120, {-80, 80}, pal::red, "Sprites/UI/icon_close");
  // The close button outlives this call, so it holds a handle and does nothing once the menu is
  // gone.
  Handle<LevelSelectionUI> m(menu);
  close.onClick.subscribe([m, exit] {
    if (LevelSelectionUI* ui = m.get()) (ui->*exit)();
  });
  // Hidden already at this point; the callers add their rows to the inactive panel afterwards.
  root.gameObject().setActive(false);
  return {&root.gameObject(), &box, &screen};
}

// A row: a badge with the picture on the left, texts to its right.
GameServicesScreen::Row& row(Panel& p, const std::string& name, float y, float height, const char* icon) {
  RectTransform& rt = hud::box(*p.box, name, {0.5f, 0}, {kRowWidth, height}, {0, y});
  auto& bg = rt.gameObject().addComponent<Image>(hud::sprite::button, pal::cream);
  // Sliced with a border of 40, so the corners keep their shape when the button picture is
  // stretched to the width of a row.
  bg.setType(Image::Type::Sliced);
  bg.setBorder({40, 40, 40, 40});
  RectTransform& badge = hud::box(rt, name + "Badge", {0, 0.5f}, {130, 130}, {95, 0});
  Image& ring = hud::image(badge, hud::sprite::roundButton, pal::steel);
  Image& picture = hud::image(hud::box(badge, name + "Picture", {0.5f, 0.5f}, {76, 76}, {0, -4}), icon);
  GameServicesScreen::Row r;
  r.background = bg;
  r.badge = ring;
  r.picture = picture;
  // The list takes a copy, so later changes must go through the returned reference. Finish with it
  // before adding another row, since growing the list may move its elements.
  p.screen->rows.push_back(r);
  return p.screen->rows.back();
}

// Text is placed by the centre of its box: x = 180 + 656 / 2 = 508 makes it span 180 to 836 in the
// row. With `literal` set the string is shown as it is, otherwise it is a term to translate.
Text& leftLabel(RectTransform& row, const std::string& name, const std::string& textOrTerm, float y, float height,
                float size, Color color, bool literal, FontWeight weight) {
  Text& t = hud::label(hud::box(row, name, {0, 0}, {kTextWidth, height}, {kTextLeft + kTextWidth / 2, y}), textOrTerm,
                       size, color, literal);
  t.setAlign(TextAlign::Left);
  t.setWeight(weight);
  // One line that shrinks: a longer language must not run into the next line.
  t.setWrap(false);
  return t;
}

void buildLeaderboard(RectTransform& canvas, LevelSelectionUI& menu) {
  Panel p = panel(canvas, "leaderboardPanel", GameServicesScreen::Kind::Leaderboard, 820, "Sprites/UI/icon_trophy",
                  "Leaderboard/Title", &LevelSelectionUI::HandleExitLeaderboard, menu);
  // Row centres step by 240 with rows 210 high, a gap of 30. The box is 820 high and fits two, at
  // 300 and 540; a third at 780 would reach 885 and cover the note near the bottom, so more
  // entries need a taller box.
  float y = 300;
  for (const Achievements::Info& info : Achievements::Leaderboards()) {
    const std::string id(info.id);
    GameServicesScreen::Row& r = row(p, "leaderboard_" + id, y, 210, info.icon);
    r.id = id;
    RectTransform& rt = *r.background->rectTransform();
    Text& name = leftLabel(rt, "leaderboardName_" + id, info.nameTerm, 62, 70, 46, pal::ink, false, FontWeight::Bold);
    // Narrowed to make room for the number: the name now spans 180 to 636, while the value box,
    // centred 125 from the right edge, spans 640 to 830. Widening either makes them overlap.
    name.rectTransform()->place({0, 0}, {kTextWidth - 200, 70}, {kTextLeft + (kTextWidth - 200) / 2, 62});
    // Created empty and kept in the row, so the screen can fill it in later.
    r.date = leftLabel(rt, "leaderboardDate_" + id, "", 138, 46, 34, pal::purple, true, FontWeight::Regular);
    Text& value =
        hud::label(hud::box(rt, "leaderboardValue_" + id, {1, 0}, {190, 90}, {-125, 62}), "-", 72, pal::ink, true);
    value.setAlign(TextAlign::Right);
    // Reads "-" until a value is written.
    r.value = value;
    y += 240;
  }
  hud::label(hud::box(*p.box, "leaderboardNote", {0.5f, 1}, {820, 60}, {0, -80}), "Leaderboard/OnThisDevice", 34,
             pal::ink)
      .setWeight(FontWeight::Regular);
  menu.leaderboardPanel = *p.root;
}

void buildAchievements(RectTransform& canvas, LevelSelectionUI& menu) {
  Panel p = panel(canvas, "achievementsPanel", GameServicesScreen::Kind::Achievements, 1700, "Sprites/UI/icon_medal",
                  "Achievements/Title", &LevelSelectionUI::HandleExitAchievements, menu);
  // Literal and empty: a place for text set later, not a term to translate.
  p.screen->progress =
      hud::label(hud::box(*p.box, "achievementsProgress", {0.5f, 0}, {700, 56}, {0, 200}), "", 38, pal::ink, true);
  // Rows are 190 high and step by 200, leaving a gap of 10. The box is 1700 high and holds seven:
  // the seventh is centred at 1530 and ends at 1625, an eighth would end at 1825.
  float y = 330;
  for (const Achievements::Info& info : Achievements::AchievementList()) {
    const std::string id(info.id);
    GameServicesScreen::Row& r = row(p, "achievement_" + id, y, 190, info.icon);
    r.id = id;
    RectTransform& rt = *r.background->rectTransform();
    leftLabel(rt, "achievementName_" + id, info.nameTerm, 40, 56, 44, pal::ink, false, FontWeight::Bold);
    leftLabel(rt, "achievementText_" + id, info.descriptionTerm, 90, 50, 32, pal::ink, false, FontWeight::Regular);
    r.date = leftLabel(rt, "achievementDate_" + id, "", 136, 38, 28, pal::purple, true, FontWeight::Regular);
    // The lock hangs on the badge's lower right corner. Its centre is 8 inside both edges, so a
    // 60-pixel picture sticks out by 22.
    RectTransform& badge = *r.badge->rectTransform();
    GameObject& lock =
        hud::image(hud::box(badge, "achievementLock_" + id, {1, 1}, {60, 60}, {-8, -8}), "Sprites/UI/icon_lock")
            .gameObject();
    // Kept in the row, so the lock can be switched without searching for it by name.
    r.lock = lock;
    y += 200;
  }
  menu.achievementsPanel = *p.root;
}

}  // namespace

void buildGameServicesPanels(RectTransform& canvas, LevelSelectionUI& menu) {
  buildLeaderboard(canvas, menu);
  buildAchievements(canvas, menu);
}

}  // namespace game::scenes
