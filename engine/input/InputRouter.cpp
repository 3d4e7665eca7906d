/*
 * Turns queued presses, moves and releases into pointer callbacks. A press looks for a target in
 * the UI, then among physics colliders, then among play area handlers, and opens a gesture under
 * its pointer id. Moves and the release go to that gesture's target, wherever the pointer has got
 * to. The target is fetched again between callbacks, because one callback may do away with it.
 */
#include "engine/input/InputRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// A live handler on the object or, as pointer events bubble, on one of its parents.
Behaviour* handlerOn(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    if (t->gameObject().destroyPending()) return nullptr;  // fired this frame: gone
    for (auto& c : t->gameObject().components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (b && h && b->isActiveAndEnabled() && h->acceptsPointer()) return b;
    }
  }
  return nullptr;
}

// A null behaviour gives null, so callers need to test just the result.
PointerHandler* asHandler(Behaviour* b) { return dynamic_cast<PointerHandler*>(b); }

}  // namespace

InputRouter::InputRouter(SceneManager& scenes, PhysicsWorld* physics) : scenes_(scenes), physics_(physics) {}

void InputRouter::press(Vec2 screen, int id) { pending_.push_back({Kind::Press, screen, id}); }
void InputRouter::move(Vec2 screen, int id) { pending_.push_back({Kind::Move, screen, id}); }
void InputRouter::release(Vec2 screen, int id) { pending_.push_back({Kind::Release, screen, id}); }

Behaviour* InputRouter::targetAt(Vec2 screen) const {
  if (ui_)
    if (Behaviour* b = ui_->hitTest(screen)) return b;
  Vec2 world = screenToWorld_ ? screenToWorld_(screen) : screen;
  if (physics_) {
    std::vector<Collider2D*> hits;
    physics_->overlapPoint(world, hits);
    // The first hit with a handler on itself or a parent wins, in the order overlapPoint gave
    // them.
    for (Collider2D* c : hits)
      if (Behaviour* b = handlerOn(c->gameObject())) return b;
  }
  Behaviour* receiver = nullptr;
  scenes_.forEachScene([&](Scene& s) {
    // The iteration is not stopped from inside, so once a receiver is found the remaining scenes
    // and objects are passed over.
    if (receiver) return;
    s.forEachObject([&](GameObject& go) {
      if (receiver || !go.activeInHierarchy()) return;
      for (auto& c : go.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        auto* h = dynamic_cast<PlayAreaHandler*>(c.get());
        if (b && h && b->isActiveAndEnabled() && h->acceptsPointer()) {
          receiver = b;
          return;
        }
      }
    });
  });
  return receiver;
}

InputRouter::Gesture* InputRouter::gesture(int pointerId) {
  for (auto& g : gestures_)
    if (g.pointerId == pointerId) return &g;
  return nullptr;
}

PointerEvent InputRouter::makeEvent(const Gesture& g, Vec2 screen) const {
  PointerEvent e;
  e.screen = screen;
  e.world = screenToWorld_ ? screenToWorld_(screen) : screen;
  e.pressWorld = g.pressWorld;
  e.pointerId = g.pointerId;
  return e;
}

void InputRouter::input() {
  while (!pending_.empty()) {
    // Copied and popped before apply, as a handler may queue more; those events are handled in
    // this same loop.
    Pending p = pending_.front();
    pending_.pop_front();
    apply(p);
  }
}

void InputRouter::apply(const Pending& p) {
  if (p.kind == Kind::Press) {
    if (gesture(p.pointerId)) return;  // a second press without release: ignore
    Gesture g;
    g.pointerId = p.pointerId;
    g.pressScreen = p.screen;
    g.pressWorld = screenToWorld_ ? screenToWorld_(p.screen) : p.screen;
    g.target = targetAt(p.screen);
    // Stored even without a target, so the pointer's later events stay paired with this press and
    // do not pick a target of their own.
    gestures_.push_back(g);
    if (PointerHandler* h = asHandler(g.target.get())) h->onPointerDown(makeEvent(g, p.screen));
    return;
  }
  Gesture* g = gesture(p.pointerId);
  // Moves and releases with no press behind them are dropped.
  if (!g) return;
  PointerHandler* h = asHandler(g->target.get());
  PointerEvent e = makeEvent(*g, p.screen);
  if (p.kind == Kind::Move) {
    // Measured from the press point, not the last move, so slow movement adds up. The move that
    // crosses the threshold gives both onBeginDrag and onDrag.
    if (!g->dragging && (p.screen - g->pressScreen).length() >= kDragThreshold) {
      g->dragging = true;
      if (h) h->onBeginDrag(e);
    }
    if (g->dragging && (h = asHandler(g->target.get()))) h->onDrag(e);
    return;
  }
  // Release: up, then a click when no drag happened, or the end of the drag.
  Gesture done = *g;
  // Erased before the callbacks, which frees the id for a new press. g points into the vector and
  // must not be used from here on; done holds the copy.
  std::erase_if(gestures_, [&](const Gesture& x) { return x.pointerId == p.pointerId; });
  if (!h) return;
  h->onPointerUp(e);
  if (done.dragging) {
    // onPointerUp may have removed the target, in which case neither the drag's end nor a click
    // follows.
    if ((h = asHandler(done.target.get()))) h->onEndDrag(e);
  } else if ((h = asHandler(done.target.get()))) {
    h->onPointerClick(e);
  }
}

}  // namespace engine
