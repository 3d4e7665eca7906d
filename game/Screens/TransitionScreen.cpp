/*
 * Covers and uncovers the screen with an animated panel, and runs a caller's callback when an
 * animation ends. Build lays out the panel with its four animation states; awake looks up the
 * components on that same panel and subscribes to the end of its states. SetScreenStatus then
 * stores the callback, blocks input and plays a state, and OnAnimationEnds frees input and runs
 * the callback. The state names tie Build to awake, so a rename has to be made in both.
 */
#include "game/Screens/TransitionScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"

namespace game {

namespace {

// Climbs to the topmost parent, because the behaviour sits on a panel below the canvas and the
// whole curtain has to be kept or destroyed as one.
engine::GameObject& rootOf(engine::GameObject& go) {
  engine::Transform* t = &go.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject();
}

// Above every other canvas of the game.
constexpr int kCurtainSortingOrder = 1000;

}  // namespace

void TransitionScreen::awake() {
  engine::GameObject& root = rootOf(gameObject());
  if (instance_ && instance_.get() != this) {
    // The first curtain stays, mid-animation or not; this copy goes without a frame on screen.
    root.setActive(false);
    scene().destroy(root);
    return;
  }
  instance_ = this;
  if (engine::SceneManager* scenes = services().scenes) scenes->keepAcrossLoads(root);

  canvasGroup = getComponent<engine::CanvasGroup>();
  animator = getComponent<engine::UiAnimation>();
  openHash = engine::UiAnimation::stateHash("Open");
  closeHash = engine::UiAnimation::stateHash("Close");
  quickOpenHash = engine::UiAnimation::stateHash("QuickOpen");
  quickCloseHash = engine::UiAnimation::stateHash("QuickClose");
  if (engine::UiAnimation* a = animator.get())
    endToken_ = a->onStateEnd.subscribe([this](std::string_view) { OnAnimationEnds(); });
}

void TransitionScreen::onDestroy() {
  // The check keeps a duplicate's destruction from unregistering the first curtain.
  if (instance_.get() == this) instance_.reset();
}

void TransitionScreen::SetScreenStatus(TransitionScreenStatus status, std::function<void()> callback, Pace pace) {
  // A call without a callback stores an empty one, so the end of a plain Close does not run the
  // callback of the Open before it.
  onEndCallback = std::move(callback);
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
  }
  const bool close = status == TransitionScreenStatus::Close;
  const bool quick = pace == Pace::Quick;
  if (engine::UiAnimation* a = animator.get())
    a->play(close ? (quick ? quickCloseHash : closeHash) : (quick ? quickOpenHash : openHash));
}

bool TransitionScreen::IsCovering() const {
  const engine::CanvasGroup* g = canvasGroup.get();
  // The raycast flag doubles as the covering state: SetScreenStatus raises it and OnAnimationEnds
  // drops it, so no separate field has to be kept in step.
  return g && g->blocksRaycasts();
}

void TransitionScreen::OnAnimationEnds() {
  // Input is freed before the callback runs, because a SetScreenStatus inside the callback blocks
  // it again; in the opposite order the uncovering would run with input free.
  if (engine::CanvasGroup* g = canvasGroup.get()) {
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
  }
  if (onEndCallback) {
    // The callback usually asks for Close, which replaces onEndCallback while it runs.
    auto callback = onEndCallback;
    callback();
  }
}

void TransitionScreen::Build(engine::GameObject& root) {
  using namespace engine;
  Scene& scene = root.scene();
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>().setSortingOrder(kCurtainSortingOrder);

  GameObject& panel = scene.createObject("TransitionPanel", &root.transform());
  panel.addComponent<RectTransform>().stretch();
  // Idle: invisible and transparent to the pointer.
  auto& group = panel.addComponent<CanvasGroup>();
  group.setAlpha(0);
  group.setBlocksRaycasts(false);
  group.setInteractable(false);
  panel.addComponent<Image>("", Color::hex(0x1b1e33));

  GameObject& title = scene.createObject("TransitionTitle", &panel.transform());
  title.addComponent<RectTransform>().place({0.5f, 0.5f}, {900, 160});
  auto& text = title.addComponent<Text>("VANTORIX", 96);
  text.setWeight(FontWeight::Bold);
  text.setColor(Color::hex(0xf2c14e));

  auto& anim = panel.addComponent<UiAnimation>();
  UiAnimationState open;
  open.name = "Open";
  open.duration = kOpenSeconds;
  open.ease = Ease::OutQuad;
  open.fromAlpha = 0.0f;
  open.alpha = 1.0f;
  // Copied so that a field set on Open carries over unless replaced here. The quick states below
  // differ from their normal ones only in name and length, 0.12 s instead of 0.35 s.
  UiAnimationState close = open;
  close.name = "Close";
  close.duration = kCloseSeconds;
  close.ease = Ease::InQuad;
  close.fromAlpha = 1.0f;
  close.alpha = 0.0f;
  anim.addState(open);
  anim.addState(close);
  UiAnimationState quickOpen = open;
  quickOpen.name = "QuickOpen";
  quickOpen.duration = kQuickSeconds;
  UiAnimationState quickClose = close;
  quickClose.name = "QuickClose";
  quickClose.duration = kQuickSeconds;
  anim.addState(quickOpen);
  anim.addState(quickClose);
  // Added after the group and the animation, so both are present on the panel whenever awake looks
  // them up.
  panel.addComponent<TransitionScreen>();
}

}  // namespace game
