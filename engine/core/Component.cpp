/*
 * Reaches the scene and its services through the owning object, and turns a behaviour's enabled
 * flag into onEnable and onDisable calls when its effective state changes.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Services& Component::services() const { return owner_->scene().services(); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject().activeInHierarchy(); }

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject& go = gameObject();
  // Before awake or under an inactive object only the flag changes; awakeAndEnable reads it on
  // activation.
  if (!awoken_ || !go.activeInHierarchy() || destroyed_) return;
  if (enabled && !live_) {
    live_ = true;
    onEnable();
  } else if (!enabled && live_) {
    live_ = false;
    onDisable();
  }
}

}  // namespace engine
