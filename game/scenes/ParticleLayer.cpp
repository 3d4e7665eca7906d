/*
 * Sets up the layer that reward gems fly across: a stretched object whose ParticleController gets
 * a gem template, the layer's rectangle and the object to fly to. Nothing is launched here; the
 * returned controller is for the caller to use.
 */
#include "game/scenes/ParticleLayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "game/Barrels/ButtonScaleTweener.h"
#include "game/Barrels/CurvedAnimation.h"
#include "game/Barrels/ParticleController.h"

namespace game::scenes {

using namespace engine;

namespace {

constexpr const char* kGem = "Sprites/gem";

ObjectTemplate gemParticle() {
  return ObjectTemplate("GemParticle", [](GameObject& root) {
    auto& rt = root.addComponent<RectTransform>();
    rt.place({0, 0}, {72, 72});
    auto& image = root.addComponent<Image>(kGem);
    image.setPreserveAspect(true);
    // A gem in flight must not swallow taps meant for the buttons below it.
    image.setRaycastTarget(false);
    root.addComponent<CurvedAnimation>();
  });
}

}  // namespace

ParticleController& buildParticleLayer(RectTransform& canvas, GameObject& target) {
  RectTransform& layer = ui::element("ParticleCanvas", canvas);
  layer.stretch();
  auto& particles = layer.gameObject().addComponent<ParticleController>();
  particles.particleTemplate = gemParticle();
  particles.CanvasRect = layer;
  particles.ParticleTargets = {Handle<GameObject>(target)};
  particles.ParticleSprites = {kGem};
  // A target that already has a tweener keeps its own scale and time and does not get a second
  // one.
  if (!target.getComponent<ButtonScaleTweener>()) {
    auto& punch = target.addComponent<ButtonScaleTweener>();
    punch.tweenScale = {0.3f, 0.3f, 0};
    punch.tweenTime = 0.25f;
  }
  return particles;
}

}  // namespace game::scenes
