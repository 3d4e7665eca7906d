/*
 * Keeps a list of canvases and walks each one's object tree to lay out, draw, hit-test or find
 * elements by name. Drawing, hit testing and lookup all begin with layout(), which sorts first, so
 * they work on current rects and a bottom-first list. Drawing goes forwards and hit testing
 * backwards, among canvases and children alike, so what is painted last is offered a press first.
 * Both skip a nested canvas, which is treated as a tree of its own.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/PointerHandler.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Subtrees of another canvas are that canvas's business.
bool startsOtherTree(const GameObject& go, const GameObject& root) {
  return &go != &root && go.getComponent<Canvas>() != nullptr;
}

// Hidden elements are laid out too: one shown later and moved before the next pass must
// find its anchors' reference point as its parent is now, not as it was when built.
void layoutNode(GameObject& go) {
  if (auto* rt = go.getComponent<RectTransform>()) rt->applyLayout();
  for (Transform* c : go.transform().children()) layoutNode(c->gameObject());
}

// Climbs from the hit element and returns the first enabled behaviour that is also a willing
// pointer handler. The root is still checked, but nothing above it.
Behaviour* handlerFor(GameObject& hit, const GameObject& root) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (b && h && b->isActiveAndEnabled() && h->acceptsPointer()) return b;
    }
    if (&t->gameObject() == &root) break;
  }
  return nullptr;
}

Behaviour* hitNode(GameObject& go, const GameObject& root, Vec2 p) {
  if (!go.activeSelf() || go.destroyPending() || startsOtherTree(go, root)) return nullptr;
  // Alpha plays no part here: a group faded to zero still takes presses while it blocks raycasts.
  if (auto* g = go.getComponent<CanvasGroup>(); g && !g->blocksRaycasts()) return nullptr;
  auto* rt = go.getComponent<RectTransform>();
  if (rt && go.getComponent<RectMask>() && !rt->canvasRect().contains(p)) return nullptr;
  const auto& children = go.transform().children();
  // Children are drawn over their parent, so the element's own graphic is tried only after all of
  // them.
  for (size_t i = children.size(); i-- > 0;)
    if (Behaviour* b = hitNode(children[i]->gameObject(), root, p)) return b;
  auto* graphic = go.getComponent<Graphic>();
  if (!rt || !graphic || !graphic->enabled() || !graphic->raycastTarget()) return nullptr;
  if (!graphic->hit(p, rt->canvasRect())) return nullptr;
  Behaviour* handler = handlerFor(go, root);
  return handler ? handler : graphic;
}

void drawNode(GameObject& go, const GameObject& root, Renderer& r, float alpha) {
  if (!go.activeSelf() || startsOtherTree(go, root)) return;
  // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25, and zero skips the whole
  // subtree.
  if (auto* g = go.getComponent<CanvasGroup>()) alpha *= g->alpha();
  if (alpha <= 0) return;
  auto* rt = go.getComponent<RectTransform>();
  bool clip = rt && go.getComponent<RectMask>();
  if (clip) r.pushClip(Space::Canvas, rt->canvasRect());
  if (auto* graphic = go.getComponent<Graphic>(); graphic && rt && graphic->enabled())
    graphic->draw(r, rt->canvasRect(), alpha);
  for (Transform* c : go.transform().children()) drawNode(c->gameObject(), root, r, alpha);
  // Popped only after the children, so the mask covers them too; no return may come between push
  // and pop.
  if (clip) r.popClip();
}

GameObject* findNode(GameObject& go, std::string_view name) {
  if (!go.activeSelf()) return nullptr;
  // A matching object without a RectTransform is passed over, but its children are still searched.
  if (go.name() == name && go.getComponent<RectTransform>()) return &go;
  for (Transform* c : go.transform().children())
    if (GameObject* f = findNode(c->gameObject(), name)) return f;
  return nullptr;
}

}  // namespace

UiSystem::UiSystem(Services& services) : services_(services) {
  canvases_.reserve(16);
  services_.addObserver(this);
  services_.ui = this;
}

UiSystem::~UiSystem() {
  services_.removeObserver(this);
  // Another system may have registered with the same services since; its pointer must stay.
  if (services_.ui == this) services_.ui = nullptr;
}

UiSystem* UiSystem::of(const Services& services) { return services.ui; }

void UiSystem::playClickSound() const {
  if (clickSound_) clickSound_();
}

void UiSystem::attach(RenderSystem& render) {
  render.addOverlay([this](Renderer& r) { draw(r); });
}

void UiSystem::add(Canvas& canvas) {
  for (auto& e : canvases_)
    if (e.canvas.get() == &canvas) return;
  // The sequence breaks ties between equal sorting orders: canvases added with orders 0, 5, 0 end
  // up as first, third, second.
  canvases_.push_back({Handle<Canvas>(canvas), ++sequence_});
  sorted_ = false;
}

void UiSystem::remove(Canvas& canvas) {
  // Erasing keeps the order of the rest, so no new sort is needed.
  std::erase_if(canvases_, [&](const Entry& e) { return !e.canvas || e.canvas.get() == &canvas; });
}

void UiSystem::sort() {
  if (sorted_) return;
  // Dead handles go first because the comparison dereferences both canvases.
  std::erase_if(canvases_, [](const Entry& e) { return !e.canvas; });
  std::sort(canvases_.begin(), canvases_.end(), [](const Entry& a, const Entry& b) {
    int oa = a.canvas->sortingOrder(), ob = b.canvas->sortingOrder();
    return oa != ob ? oa < ob : a.sequence < b.sequence;
  });
  sorted_ = true;
}

void UiSystem::layout() {
  sort();
  // A canvas that died after the last sort can still have an entry, hence the null check.
  for (auto& e : canvases_)
    if (Canvas* c = e.canvas.get()) layoutNode(c->gameObject());
}

Behaviour* UiSystem::hitTest(Vec2 p) {
  layout();
  for (size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i].canvas.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (Behaviour* b = hitNode(c->gameObject(), c->gameObject(), p)) return b;
  }
  return nullptr;
}

void UiSystem::draw(Renderer& renderer) {
  layout();
  for (auto& e : canvases_) {
    Canvas* c = e.canvas.get();
    if (c && c->isActiveAndEnabled()) drawNode(c->gameObject(), c->gameObject(), renderer, 1.0f);
  }
}

GameObject* UiSystem::findElement(std::string_view name) {
  layout();
  for (size_t i = canvases_.size(); i-- > 0;) {
    Canvas* c = canvases_[i].canvas.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (GameObject* go = findNode(c->gameObject(), name)) return go;
  }
  return nullptr;
}

std::optional<Vec2> UiSystem::elementCentre(std::string_view name) {
  GameObject* go = findElement(name);
  if (!go) return std::nullopt;
  // findNode returns only objects with a RectTransform, so this needs no null check.
  return go->getComponent<RectTransform>()->canvasCentre();
}

}  // namespace engine
