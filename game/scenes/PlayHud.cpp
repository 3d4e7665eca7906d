// The HUD is built in code like the rest of the play scene. Layout in reference canvas
// pixels (1080 x 1920, y down): the top bar holds back, level, time-star gauge, gems and
// retry; below it the bullet-time tries and the scenario star; the end panel sits in the
// middle of the view under the status picture.

#include "game/scenes/PlayHud.h"
#include "game/scenes/ConfirmDialog.h"
#include "game/scenes/GifPanels.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Barrels/ParticleController.h"
#include "game/Barrels/ScaleTweener.h"
#include "game/Barrels/SimpleRotation.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/ClearOfPlay.h"
#include "game/Screens/ClockHandImage.h"
#include "game/Screens/GameplayUI.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/GlobalParametersRegisterer.h"
#include "game/Screens/ModalWindow.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/TutorialController.h"
#include "game/common/HudStyle.h"
#include "game/scenes/ParticleLayer.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

// Sets this canvas against other canvases, a higher number drawing over a lower one. Everything
// built under the HUD root shares it, so within the HUD the order of creation decides what covers
// what.
constexpr int kHudSortingOrder = 10;

constexpr const char* kStar = "Sprites/star";
constexpr const char* kGem = "Sprites/gem";
// The empty place behind a star. The star is laid over it at the same centre, so hiding the star
// uncovers the slot and nothing has to be swapped.
constexpr const char* kStarSlot = "Sprites/UI/star_slot";
constexpr const char* kClockFace = "Sprites/UI/clock_face";

// Pops open when shown (0.3 s with a small overshoot) and shrinks away when closed.
ScaleTweener& popper(GameObject& go) {
  auto& t = go.addComponent<ScaleTweener>();
  t.RunOnEnable = true;
  // The key values are offsets from full size: the star starts at -1 (nothing), swells to 0.18
  // over at 0.18 s and rests at 0, its normal size, at 0.3 s.
  t.tweener.mCurve = AnimationCurve({{0, -1, 0, 6}, {0.18f, 0.18f, 0, 0}, {0.3f, 0, 0, 0}});
  // Starts from rest (0), swells to 0.15 over at 0.08 s, then drops to -1 by 0.25 s. It has to
  // start at 0 and end at -1, or the star would jump on closing or stay partly visible.
  t.closeTween.mCurve = AnimationCurve({{0, 0, 0, 0}, {0.08f, 0.15f, 0, 0}, {0.25f, -1, -8, 0}});
  return t;
}

// Hides a hint overlay once the player has fired the first shot, or the attempt ended.
class HintUntilFirstShot : public Behaviour {
 public:
  Handle<GameManager> gameManager;
  void update() override {
    VX_ASSERT(gameManager, "the hint is made in the play scene, beside its game manager");
    // Shooting is not yet allowed when the hint can first appear, so a plain test for "not
    // allowed" would hide it at once. The flag remembers that shooting was allowed: false keeps
    // the hint, true arms it, and the next false means the shot has gone. `stopCheck` hides it
    // whether armed or not.
    if (gameManager->allowShooting) armed_ = true;
    if ((armed_ && !gameManager->allowShooting) || gameManager->stopCheck) gameObject().setActive(false);
  }

 private:
  // Never cleared, so an overlay that has hidden itself hides again on its next update if it is
  // reactivated while shooting is off. A fresh hint needs a new instance from the template.
  bool armed_ = false;
};

// Stops the game's time while its overlay explains; its OK button resumes and removes it.
class PauseWhileShown : public Behaviour {
 public:
  void start() override {
    // The other half is the OK handler in `explainOverlay`, which calls `ResumeTime`. A new way of
    // closing the overlay must do the same, or the game stays stopped.
    if (auto* item = getComponent<TutorialItem>()) item->StopTime();
  }
};

// Only describes the overlay; the lambda builds it when the template is instantiated. The handle
// is captured by value because that happens after this function has returned.
ObjectTemplate hintOverlay(const Handle<GameManager>& gm) {
  return ObjectTemplate("TutorialOne", [gm](GameObject& root) {
    auto& rt = root.addComponent<RectTransform>();
    rt.stretch();
    root.addComponent<TutorialItem>();
    // Presses must pass through to the play area: the shot that dismisses this hint is made while
    // it is on screen.
    root.addComponent<CanvasGroup>().setBlocksRaycasts(false);
    root.addComponent<HintUntilFirstShot>().gameManager = gm;
    // Off the clocks and their arrows: the bubble finds a free stretch of the view, the
    // hand rides on its right end.
    RectTransform& bubble = hud::box(rt, "TutorialBubble", {0.5f, 1}, {860, 170}, {0, -420});
    hud::panel(bubble);
    // Holds placement back until shooting is allowed. A manager that has gone also counts as
    // ready, which keeps the lambda from reading through an empty handle.
    bubble.gameObject().addComponent<ClearOfPlay>().ready = [gm] { return !gm || gm->allowShooting; };
    RectTransform& text = ui::element("TutorialText", bubble);
    // The 170 margin keeps the text off the hand: the hand is 150 wide, centred 85 in from the
    // right end, so it reaches 85 + 75 = 160 inwards.
    text.stretch(40, 20, 170, 30);
    hud::label(text, "Tutorial/Tap", 46);
    hud::image(hud::box(bubble, "TutorialHand", {1, 0.5f}, {150, 150}, {-85, 10}), "Sprites/UI/hand");
  });
}

// `term` and `icon` are captured as bare pointers and read when the overlay is built, so callers
// must pass strings that outlive the template, such as literals.
ObjectTemplate explainOverlay(const char* name, const char* term, const char* icon) {
  return ObjectTemplate(name, [term, icon](GameObject& root) {
    auto& rt = root.addComponent<RectTransform>();
    rt.stretch();
    root.addComponent<Image>(std::string(), pal::dim);
    auto& item = root.addComponent<TutorialItem>();
    root.addComponent<PauseWhileShown>();
    RectTransform& box = hud::box(rt, "TutorialPanel", {0.5f, 0.5f}, {880, 760});
    hud::panel(box);
    hud::image(hud::box(box, "TutorialIcon", {0.5f, 0}, {200, 200}, {0, 150}), icon);
    RectTransform& text = hud::box(box, "TutorialText", {0.5f, 0.5f}, {780, 300}, {0, 20});
    hud::label(text, term, 46).setWeight(FontWeight::Regular);
    Button& ok = hud::button(box, "btnTutorialOk", {0.5f, 1}, {380, 140}, {0, -120}, pal::green, "Sprites/UI/icon_next",
                             "Tutorial/Ok");
    Handle<TutorialItem> h(item);
    ok.onClick.subscribe([h] {
      if (!h) return;
      // Time is resumed first, while the item is certainly still there. Hiding before destroying
      // takes the overlay out of view without depending on when the destruction is carried out.
      h->ResumeTime();
      h->gameObject().setActive(false);
      h->scene().destroy(h->gameObject());
    });
    // The back key is its OK.
    Handle<Button> okButton(ok);
    // Goes through the button's own click, so the back key resumes time and removes the overlay by
    // the same path as a press.
    root.addComponent<ModalWindow>().onBack = [okButton] {
      if (Button* b = okButton.get()) b->click();
    };
  });
}

// Returns the gem counter's icon, where a credited gem lands.
GameObject& buildTopBar(RectTransform& canvas, GameplayUI& ui) {
  // Groups back and retry under one object, so `GameplayUI` can switch both together. The pill,
  // gauge and counters hang directly on the canvas and are not affected by it.
  RectTransform& buttons = ui::element("gameButtons", canvas);
  buttons.stretch();
  ui.gameButtons = buttons.gameObject();
  Button& back = hud::roundButton(buttons, "btnBack", {0, 0}, 140, {100, 110}, pal::purple, "Sprites/UI/icon_menu");
  back.onClick.subscribe([&ui] { ui.HandleBackButton(); });
  ui.btnBack = back;
  Button& retryTop =
      hud::roundButton(buttons, "btnRetriTop", {1, 0}, 140, {-100, 110}, pal::blue, "Sprites/UI/icon_retry");
  retryTop.onClick.subscribe([&ui] { ui.HandleRetryButton(); });
  ui.btnRetriTop = retryTop;

  // The bar is tightly packed. Measured from the canvas centre, the gauge spans -290 to -150, this
  // pill -125 to 105, the gem counter 105 to 335, and the retry button starts at 370. Widening or
  // moving one means moving its neighbours.
  RectTransform& level = hud::box(canvas, "LevelPill", {0.5f, 0}, {230, 150}, {-10, 110});
  hud::panel(level);
  ui.txtLevelCaption =
      hud::label(hud::box(level, "LevelCaption", {0.5f, 0}, {200, 44}, {0, 34}), "Game/Level", 34, pal::purple);
  RectTransform& number = hud::box(level, "txtLevel", {0.5f, 0}, {200, 80}, {0, 90});
  ui.txtLevel = hud::label(number, "0", 72, pal::ink, true);
  Text& best = hud::label(hud::box(canvas, "txtBestScore", {0.5f, 0}, {300, 50}, {-10, 215}), "", 36, pal::cream, true);
  best.gameObject().setActive(false);
  ui.txtBestScore = best;

  RectTransform& gauge = hud::box(canvas, "StarGauge", {0.5f, 0}, {140, 140}, {-220, 110});
  hud::image(gauge, "Sprites/UI/gauge_back");
  hud::image(hud::box(gauge, "StarGaugeSlot", {0.5f, 0.5f}, {80, 80}), kStarSlot).setRaycastTarget(false);
  RectTransform& fill = hud::box(gauge, "imgStar", {0.5f, 0.5f}, {140, 140});
  Image& f = hud::image(fill, "Sprites/UI/gauge");
  // A filled image can be drawn as a partial ring, so the gauge runs down by changing the fill
  // amount alone. The star icon is a child of this image: it is not cut by the fill, but it
  // disappears if the whole object is hidden.
  f.setType(Image::Type::Filled);
  f.setFillMethod(Image::FillMethod::Radial360);
  ui.imgStar = f;
  hud::image(hud::box(fill, "StarGaugeIcon", {0.5f, 0.5f}, {84, 84}), kStar).setRaycastTarget(false);
  RectTransform& crown = hud::box(gauge, "imgCrown", {0.5f, 0.5f}, {120, 90});
  ui.imgCrown = hud::image(crown, "Sprites/UI/crown");

  RectTransform& gems = hud::box(canvas, "GemCounter", {0.5f, 0}, {230, 110}, {220, 110});
  hud::panel(gems);
  GameObject& gemIcon = hud::image(hud::box(gems, "GemIcon", {0, 0.5f}, {70, 70}, {56, -2}), kGem).gameObject();
  RectTransform& gemsText = hud::box(gems, "gemsText", {1, 0.5f}, {130, 70}, {-80, -2});
  ui.gemsText = hud::label(gemsText, "0", 54, pal::ink, true);

  // Bullet-time tries: the clock icon with its star while the tries last, and the count.
  RectTransform& tries = hud::box(canvas, "BulletTimeTries", {0, 0}, {220, 110}, {140, 270});
  hud::panel(tries);
  hud::image(hud::box(tries, "BulletTimeIcon", {0, 0.5f}, {84, 84}, {54, -2}), kClockFace);
  RectTransform& btStar = hud::box(tries, "bulletTimeStarImg", {0, 0.5f}, {50, 50}, {84, 22});
  hud::image(btStar, kStar);
  // Left active, unlike the scenario star below, because the tries are there from the start.
  ui.bulletTimeStarImg = popper(btStar.gameObject());
  RectTransform& count = hud::box(tries, "bulletTimeTrysText", {1, 0.5f}, {100, 70}, {-66, -2});
  ui.bulletTimeTrysText = hud::label(count, "0", 54, pal::ink, true);

  RectTransform& scenario = hud::box(canvas, "ScenarioStar", {1, 0}, {110, 110}, {-100, 270});
  hud::image(scenario, kStarSlot);
  RectTransform& scenarioStar = hud::box(scenario, "scenarioStarImg", {0.5f, 0.5f}, {110, 110});
  hud::image(scenarioStar, kStar);
  ui.scenarioStarImg = popper(scenarioStar.gameObject());
  // Starts hidden so only the empty slot shows. Activating it plays the pop, because `popper` sets
  // `RunOnEnable`.
  scenarioStar.gameObject().setActive(false);
  return gemIcon;
}

void buildTimePanel(RectTransform& canvas, BulletTimeController& bulletTime) {
  RectTransform& panel = hud::box(canvas, "TimePanel", {0.5f, 0}, {560, 170}, {0, 420});
  // Hidden by alpha, with the object left active so that it can be faded. It must not block
  // presses, since even a transparent panel would otherwise catch taps meant for the clocks
  // beneath it.
  auto& group = panel.gameObject().addComponent<CanvasGroup>();
  group.setAlpha(0);
  group.setBlocksRaycasts(false);
  hud::panel(panel);
  RectTransform& face = hud::box(panel, "TimeClock", {0, 0.5f}, {130, 130}, {90, -4});
  hud::image(face, kClockFace);
  auto hand = [&](const char* name, const char* sprite, float degreesPerSecond) -> SimpleRotation& {
    RectTransform& rt = hud::box(face, name, {0.5f, 0.5f}, {20, 120}, {0, 7});
    rt.gameObject().addComponent<ClockHandImage>(sprite);
    auto& spin = rt.gameObject().addComponent<SimpleRotation>();
    // Clockwise as seen, the big hand twelve times as fast as the little one.
    spin.zForceDirection = -degreesPerSecond;
    // The hands stand still until the bullet-time controller, which is given both below, enables
    // their spin.
    spin.setEnabled(false);
    return spin;
  };
  // 720 degrees a second is two turns a second; the little hand's 60 is one turn in six seconds.
  bulletTime.bigClock = hand("BigHand", "Sprites/UI/clock_hand_big", 720);
  bulletTime.littleClock = hand("LittleHand", "Sprites/UI/clock_hand_little", 60);
  RectTransform& text = hud::box(panel, "TimePanelText", {1, 0.5f}, {380, 110}, {-210, -4});
  hud::label(text, "Game/BulletTime", 56, pal::purple);
  // Away from the clock being aimed at, each time it fades in.
  panel.gameObject().addComponent<ClearOfPlay>().showsWith = group;
  bulletTime.timePanel = panel.gameObject();
}

void buildEndPanel(RectTransform& canvas, GameplayUI& ui) {
  // A child of the canvas, not of the panel, so it has to be shown and hidden separately. It ends
  // 390 above the centre and the panel begins 290 above it, leaving a gap of 100.
  RectTransform& status = hud::box(canvas, "statusImage", {0.5f, 0.5f}, {340, 340}, {0, -560});
  ui.statusImage = hud::image(status, "Sprites/UI/status_passed");
  ui.passLevelImage = "Sprites/UI/status_passed";
  ui.gameOverImage = "Sprites/UI/status_failed";
  status.gameObject().setActive(false);

  RectTransform& panel = hud::box(canvas, "finishPanel", {0.5f, 0.5f}, {920, 780}, {0, 100});
  hud::panel(panel);
  ui.finishPanel = panel.gameObject();

  // Slots left to right: time star, bullet-time star, scenario star; each has its own mark
  // under it (the gauge, the clock, the pick-up), so they read without colour.
  struct Slot {
    size_t index;
    float x;
    const char* mark;
  };
  // `index` is the star's place in `scoreStars`, not its place on screen: the first entry puts
  // star 1 on the left, the second star 0 in the middle. Reordering the row must change `x` and
  // leave the indices alone.
  const Slot slots[] = {{1, -270, "Sprites/UI/gauge"}, {0, 0, kClockFace}, {2, 270, kStar}};
  // Sized before the loop because the stars are written by index, starting with 1.
  ui.scoreStars.assign(3, {});
  for (const Slot& s : slots) {
    RectTransform& slot = hud::box(panel, "StarSlot" + std::to_string(s.index), {0.5f, 0}, {200, 200}, {s.x, 170});
    hud::image(slot, kStarSlot);
    RectTransform& star = hud::box(slot, "scoreStar" + std::to_string(s.index), {0.5f, 0.5f}, {200, 200});
    hud::image(star, kStar);
    ui.scoreStars[s.index] = popper(star.gameObject());
    star.gameObject().setActive(false);
    RectTransform& mark = hud::box(panel, "StarMark" + std::to_string(s.index), {0.5f, 0}, {70, 70}, {s.x, 310});
    hud::image(mark, s.mark);
    // Slot and mark are listed separately because the mark is a child of the panel. The star is a
    // child of the slot and goes with it, so the three rounds add six entries.
    ui.levelStarsArt.emplace_back(slot.gameObject());
    ui.levelStarsArt.emplace_back(mark.gameObject());
  }

  auto wide = [&](const char* name, float x, float y, Color tint, const char* icon, const char* term,
                  void (GameplayUI::*action)()) -> Button& {
    Button& b = hud::button(panel, name, {0.5f, 0.5f}, {400, 150}, {x, y}, tint, icon, term);
    // `action` is copied because it is a parameter that ends with this call, while the press comes
    // much later. `ui` sits on the HUD root above the button, so a reference is enough.
    b.onClick.subscribe([&ui, action] { (ui.*action)(); });
    return b;
  };
  ui.btnRetry =
      wide("btnRetry", -215, 110, pal::blue, "Sprites/UI/icon_retry", "Game/Retry", &GameplayUI::HandleRetryButton);
  // Same place and same action as `btnRetry`, differing only in tint and label. All the buttons of
  // this row are left active here, so `GameplayUI` must show just one of the two.
  ui.btnRetryForStar = wide("btnRetryForStar", -215, 110, pal::orange, "Sprites/UI/icon_retry", "Game/RetryForStar",
                            &GameplayUI::HandleRetryButton);
  ui.btnNext =
      wide("btnNext", 215, 110, pal::green, "Sprites/UI/icon_next", "Game/Next", &GameplayUI::HandleNextButton);
  // Shares its place with `btnNext` in the same way; the two lead to different actions, so only
  // one may be visible.
  ui.btnRetryLastShoot = wide("btnRetryLastShoot", 215, 110, pal::purple, "Sprites/UI/icon_ad", "Game/RetryWithAd",
                              &GameplayUI::ShowRewardedAd);

  // Where the level's stars would be: Endless has only its score.
  Text& result =
      hud::label(hud::box(panel, "txtEndlessResult", {0.5f, 0}, {820, 140}, {0, 220}), "", 60, pal::ink, true);
  // Its box covers 150 to 290 below the panel's top and the star slots cover 70 to 270, so it must
  // stay hidden while the stars are shown.
  result.gameObject().setActive(false);
  ui.txtEndlessResult = result;

  RectTransform& holder = hud::box(panel, "gemsHolder", {0.5f, 1}, {820, 170}, {0, -110});
  hud::image(hud::box(holder, "ExtraGemsIcon", {0, 0.5f}, {110, 110}, {70, 0}), kGem);
  // Fixed text, not tied to the number of gems credited; a change to the reward has to be made
  // here too.
  hud::label(hud::box(holder, "ExtraGemsAmount", {0, 0.5f}, {140, 100}, {200, 0}), "+3", 64, pal::blue, true);
  Button& extra = hud::button(holder, "btnExtraGems", {1, 0.5f}, {500, 150}, {-250, 0}, pal::pink, "Sprites/UI/icon_ad",
                              "Game/ExtraGems");
  extra.onClick.subscribe([&ui] { ui.ShowAdForExtraGems(); });
  ui.gemsHolder = holder.gameObject();
  holder.gameObject().setActive(false);

  Button& share = hud::roundButton(panel, "shareButton", {1, 0}, 130, {-40, 40}, pal::sky, "Sprites/UI/icon_share");
  share.onClick.subscribe([&ui] { ui.ShowShareUI(); });
  ui.shareButton = share;
  buildGifShare(panel);
  // Comes last, so the one switch hides everything built into the panel, whatever each child's own
  // active state.
  panel.gameObject().setActive(false);
}

}  // namespace

// Call it once the manager and the bullet-time controller exist, since both are given references
// to HUD parts. The order of the steps is also the drawing order: tutorial overlays cover the end
// panel, the confirm dialog covers them, and the particles cover all. The top bar has to come
// before the particle layer, which needs its gem icon as a target.
void buildPlayHud(Scene& s, GameManager& gm, BulletTimeController& bulletTime) {
  GameObject& root = s.createObject("GameplayUI");
  auto& canvas = root.addComponent<RectTransform>();
  root.addComponent<Canvas>().setSortingOrder(kHudSortingOrder);
  root.addComponent<GlobalParametersRegisterer>();
  auto& ui = root.addComponent<GameplayUI>();
  // Linked in both directions before any part is built.
  ui.gameManager = gm;
  gm.gameplayUI = ui;

  GameObject& gemIcon = buildTopBar(canvas, ui);
  buildTimePanel(canvas, bulletTime);
  buildEndPanel(canvas, ui);

  RectTransform& tutorialRoot = ui::element("Tutorial", canvas);
  tutorialRoot.stretch();
  auto& tutorial = tutorialRoot.gameObject().addComponent<TutorialController>();
  tutorial.tutorialOne = hintOverlay(gm);
  tutorial.tutorialTwo = explainOverlay("TutorialTwo", "Tutorial/BulletTime", kClockFace);
  tutorial.tutorialGems = explainOverlay("TutorialGems", "Tutorial/Gems", kGem);
  tutorial.tutorialDrag = explainOverlay("TutorialDrag", "Tutorial/Drag", "Sprites/UI/hand");
  // The overlay goes with the HUD; the game manager asks whether or not it is there.
  gm.TutorialStepAsked.subscribe([shown = Handle<TutorialController>(tutorial)](int step) {
    if (shown) shown->ShowTutorial(step);
  });

  ui.warningController = scenes::buildConfirmDialog(canvas, "GemWarning", "Sprites/UI/icon_next");
  ui.gemParticles = scenes::buildParticleLayer(canvas, gemIcon);
}

}  // namespace game::scenes
