/*
 * Animates an element's scale with an opening and a closing curve. Starting either one connects
 * its values to UpdateTransform, which adds them to OriginalScale.
 */
#include "game/Barrels/ScaleTweener.h"

#include "engine/core/GameObject.h"

namespace game {

void ScaleTweener::onEnable() {
  if (!RunOnEnable) return;
  // Overwrites the resting scale itself, so onDisable also returns to 0.9 from then on.
  if (ChangeOnIphoneX) OriginalScale = {0.9f, 0.9f, 0.9f};
  PlayTween();
}

void ScaleTweener::onDisable() { transform().setLocalScale(OriginalScale); }

void ScaleTweener::PlayTween(std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  if (!Initialized) {
    Initialized = true;
    tweener.UpdateVector.subscribe([this](float v) { UpdateTransform(v); });
  }
  tweener.Play(*this, std::move(callback));
}

// Every close subscribes again; the extra listeners all set the same scale.
void ScaleTweener::CloseTween(std::function<void()> callback) {
  if (!gameObject().activeInHierarchy()) return;
  Initialized = true;
  closeTween.UpdateVector.subscribe([this](float v) { UpdateTransform(v); });
  closeTween.Play(*this, std::move(callback));
}

void ScaleTweener::UpdateTransform(float value) {
  // With a resting scale of 1, a value of 0 shows the normal size and -1 shrinks the element to
  // nothing.
  transform().setLocalScale({OriginalScale.x + value, OriginalScale.y + value, 1});
}

}  // namespace game
