#pragma once
// Small helpers for building UI trees in scene code and tests.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A new element under `parent` (a root when null), centred at its parent's centre.
inline RectTransform& element(Scene& scene, std::string name, Transform* parent = nullptr) {
  GameObject& go = scene.createObject(std::move(name), parent);
  return go.addComponent<RectTransform>();
}

inline RectTransform& element(std::string name, RectTransform& parent) {
  return element(parent.gameObject().scene(), std::move(name), &parent.transform());
}

}  // namespace engine::ui
