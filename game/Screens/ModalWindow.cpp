/*
 * Finds the modal that answers the back key: the highest canvas order wins, and a stamp taken from
 * a shared counter at each enable settles ties.
 */
#include "game/Screens/ModalWindow.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace game {

using namespace engine;

void ModalWindow::onEnable() { shownOrder_ = ++shownCount_; }

int ModalWindow::SortingOrder() const {
  // The nearest canvas decides, starting with the modal's own object and going up through its
  // parents.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const auto* canvas = t->gameObject().getComponent<Canvas>()) return canvas->sortingOrder();
  return 0;
}

ModalWindow* ModalWindow::Top(const SceneManager& scenes) {
  std::vector<ModalWindow*> shown;
  scenes.forEachScene([&](Scene& s) { s.findObjectsOfType(shown); });
  ModalWindow* top = nullptr;
  for (ModalWindow* m : shown) {
    if (!m->isActiveAndEnabled()) continue;
    // An order of 900 stamped 2 beats an order of 10 stamped 5; at equal orders stamp 5 beats
    // stamp 2.
    if (!top || m->SortingOrder() > top->SortingOrder() ||
        (m->SortingOrder() == top->SortingOrder() && m->shownOrder_ > top->shownOrder_))
      top = m;
  }
  return top;
}

bool ModalWindow::AnswerBackKey(const SceneManager& scenes) {
  ModalWindow* top = Top(scenes);
  if (!top) return false;
  if (auto back = top->onBack) {
    back();  // copied: the answer may close this modal and open another
  } else {
    top->gameObject().setActive(false);
  }
  return true;
}

}  // namespace game
