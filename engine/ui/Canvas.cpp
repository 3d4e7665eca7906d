#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::fitRoot() {
  auto* rt = getComponent<RectTransform>();
  if (!rt) rt = &gameObject().addComponent<RectTransform>();
  // A nested canvas keeps the place its parent gives it.
  if (rt->parentRect()) return;
  rt->place({0, 0}, size_, {0, 0}, {0, 0});
}

void Canvas::awake() { fitRoot(); }

void Canvas::setSize(Vec2 size) {
  size_ = {size.x > 1 ? size.x : 1, size.y > 1 ? size.y : 1};
  fitRoot();
}

void Canvas::setSortingOrder(int order) {
  sortingOrder_ = order;
  if (UiSystem* ui = UiSystem::of(services())) ui->sortingChanged();
}

// Looked up each time rather than kept: the system may be gone before the last scene.
void Canvas::onEnable() {
  if (UiSystem* ui = UiSystem::of(services())) ui->add(*this);
}

void Canvas::onDisable() {
  if (UiSystem* ui = UiSystem::of(services())) ui->remove(*this);
}

}  // namespace engine
