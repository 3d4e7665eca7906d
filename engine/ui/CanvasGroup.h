#pragma once
// Settings shared by a UI subtree: its alpha multiplies the subtree's colours; without
// blocksRaycasts the subtree is transparent to the pointer; without interactable its
// buttons, sliders and toggles are shown disabled and ignore input.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = isFinite(a) ? clamp01(a) : 1.0f; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// Whether every group from `object` up to its root lets its controls take input.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace engine
