/*
 * Looks up the rect a graphic is drawn in, and tells whether the canvas groups over an object
 * leave it usable.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

bool groupsAllowInteraction(const GameObject& object) {
  // Starts at the object itself, so its own group can refuse too.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* g = t->gameObject().getComponent<CanvasGroup>(); g && !g->interactable()) return false;
  return true;
}

}  // namespace engine
