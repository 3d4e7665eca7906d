/*
 * Builds the GIF sharing area below the end panel: a preview with a loading clock, an export
 * button, and a progress panel over the same spot. One controller on the end panel receives the
 * widgets, and the progress panel has a loader controller of its own. Button presses reach both
 * through handles, so a press after a controller is gone does nothing. The builder sets the
 * starting visibility, and the controllers take over from there.
 */
#include "game/scenes/GifPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/UiAnimation.h"
#include "game/Barrels/SimpleRotation.h"
#include "game/Monetisation/EndPanelController.h"
#include "game/Monetisation/GifLoaderController.h"
#include "game/Screens/ClockHandImage.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

namespace {

// Below the end panel, centred: the preview on the left, the control on the right.
constexpr Vec2 kAreaSize{760, 336};
// The centre is 195 below the panel's edge. With a height of 336 the area starts 195 - 168 = 27
// below it.
constexpr Vec2 kAreaAt{0, 195};  // from the panel's bottom edge, down
// 180 x 320 is 9:16, the shape of the play view, so a full-view recording fits undistorted.
constexpr Vec2 kPreviewSize{180, 320};

// Fills in what the states have in common; anything addStates does not set keeps the default of
// UiAnimationState.
UiAnimationState state(const char* name, float duration, Ease ease) {
  UiAnimationState st;
  st.name = name;
  st.duration = duration;
  st.ease = ease;
  return st;
}

// Saving pops the panel in, Uploading nudges it, Fail shakes it up and holds, Close keeps
// the last words readable for about two seconds before it fades.
void addStates(UiAnimation& anim) {
  UiAnimationState saving = state("Saving", 0.3f, Ease::OutBack);
  saving.fromScale = Vec3{0.7f, 0.7f, 1};
  saving.scale = Vec3{1, 1, 1};
  // Saving is the one state with a starting alpha, since it brings the panel in from nothing.
  saving.fromAlpha = 0;
  saving.alpha = 1;
  anim.addState(saving);
  UiAnimationState uploading = state("Uploading", 0.25f, Ease::OutCubic);
  uploading.fromScale = Vec3{1.08f, 1.08f, 1};
  uploading.scale = Vec3{1, 1, 1};
  uploading.alpha = 1;
  anim.addState(uploading);
  UiAnimationState fail = state("Fail", 0.4f, Ease::OutElastic);
  fail.fromScale = Vec3{1.15f, 1.15f, 1};
  fail.scale = Vec3{1, 1, 1};
  fail.alpha = 1;
  anim.addState(fail);
  // InQuint follows the fifth power of time: halfway, at 1.2 s, about 3% of the fade is done, and
  // at 2.1 s about half. A gentler curve would make the last message vanish sooner.
  UiAnimationState close = state("Close", 2.4f, Ease::InQuint);
  close.scale = Vec3{0.92f, 0.92f, 1};
  close.alpha = 0;
  anim.addState(close);
}

GifLoaderController& buildProgressPanel(RectTransform& parent) {
  RectTransform& root = hud::box(parent, "gifPanel", {0.5f, 1}, kAreaSize, kAreaAt);
  hud::panel(root);
  GameObject& go = root.gameObject();
  go.addComponent<CanvasGroup>();
  addStates(go.addComponent<UiAnimation>());
  auto& loader = go.addComponent<GifLoaderController>();
  // A tap on the panel dismisses a failed stage.
  auto& tap = go.addComponent<Button>();
  Handle<GifLoaderController> h(loader);
  tap.onClick.subscribe([h] {
    if (h) h->Dismiss();
  });

  // The icon, texts and bar refuse raycasts, so a tap on them still lands on the panel's own
  // button.
  hud::image(hud::box(root, "GifIcon", {0, 0.5f}, {130, 130}, {110, -30}), "Sprites/UI/icon_gif")
      .setRaycastTarget(false);
  Text& description =
      hud::label(hud::box(root, "descriptionText", {0.5f, 0}, {520, 170}, {70, 125}), "", 40, pal::ink, true);
  description.setWeight(FontWeight::Regular);
  description.setRaycastTarget(false);
  loader.descriptionText = description;

  RectTransform& back = hud::box(root, "ProgressBack", {0.5f, 1}, {620, 44}, {0, -125});
  back.gameObject().addComponent<Image>(std::string(), pal::steel).setRaycastTarget(false);
  RectTransform& fill = ui::element("progressImage", back);
  fill.stretch();
  auto& bar = fill.gameObject().addComponent<Image>(std::string(), pal::green);
  // Progress is drawn by uncovering the bar from 0 to 1, not by resizing it, so its rectangle can
  // simply stretch over the grey back.
  bar.setType(Image::Type::Filled);
  bar.setFillMethod(Image::FillMethod::Horizontal);
  bar.setFillAmount(0);
  bar.setRaycastTarget(false);
  loader.progressImage = bar;
  Text& percent = hud::label(hud::box(root, "progressLabel", {0.5f, 1}, {620, 60}, {0, -52}), "", 36, pal::ink, true);
  percent.setRaycastTarget(false);
  loader.progressLabel = percent;
  go.setActive(false);
  return loader;
}

}  // namespace

// The controller is added first so that the pieces can be assigned to it as they are built. Call
// this once per end panel, as each call adds another controller and another set of widgets.
EndPanelController& buildGifShare(RectTransform& panel) {
  auto& controller = panel.gameObject().addComponent<EndPanelController>();

  RectTransform& holder = hud::box(panel, "shareHolder", {0.5f, 1}, kAreaSize, kAreaAt);
  controller.shareHolder = holder.gameObject();

  // The frame is 196 x 336, a border of 8 round the preview and the full height of the holder. It
  // spans x from -248 to -52; the button starts at -40, so the two sit 12 apart.
  RectTransform& frame = hud::box(holder, "GifPreview", {0.5f, 0.5f}, kPreviewSize + Vec2{16, 16}, {-150, 0});
  frame.gameObject().addComponent<Image>(std::string(), pal::ink);
  // Until the preview starts: a clock whose hand goes round.
  RectTransform& loading = hud::box(frame, "loadingObj", {0.5f, 0.5f}, {120, 120});
  hud::image(loading, "Sprites/UI/clock_face");
  RectTransform& hand = hud::box(loading, "LoadingHand", {0.5f, 0.5f}, {18, 110}, {0, 6});
  hand.gameObject().addComponent<ClockHandImage>("Sprites/UI/clock_hand_big");
  hand.gameObject().addComponent<SimpleRotation>().zForceDirection = -360;
  controller.loadingObj = loading.gameObject();
  RectTransform& player = hud::box(frame, "clipPlayer", {0.5f, 0.5f}, kPreviewSize);
  auto& clip = player.gameObject().addComponent<ClipPlayer>();
  clip.setRaycastTarget(false);
  controller.clipPlayer = clip;
  // The player starts hidden with the loading clock showing in the same frame; the controller
  // holds both, to swap them.
  player.gameObject().setActive(false);

  Button& exportGif = hud::button(holder, "btnExportGif", {0.5f, 0.5f}, {420, 150}, {170, 0}, pal::sky,
                                  "Sprites/UI/icon_gif", "Game/ExportGif");
  Handle<EndPanelController> h(controller);
  exportGif.onClick.subscribe([h] {
    if (h) h->ExportGif();
  });
  controller.shareButton = exportGif;
  // Hidden at first; it appears when the object is switched on through the controller.
  exportGif.gameObject().setActive(false);

  // Placed on the end panel beside the holder, not inside it, so progress can stay visible while
  // the share controls are hidden.
  controller.gifPanel = buildProgressPanel(panel);
  return controller;
}

}  // namespace game::scenes
