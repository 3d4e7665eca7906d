#pragma once
// A decorated level item: when it comes into view one of its picture slots, drawn at
// random, shows a random island picture and every other slot gets a random animated
// decoration; when it leaves, the decorations go and the slots are cleared, so a recycled
// item carries nothing over. A tap starts its level in Quest mode.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class ListSubController;

class LevelSelectionItem : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::Image>> images;  // the picture slots
  int level = 0;                                      // 1-based level number

  // `index` is the list entry (0-based); `list` the list object's decoration picker.
  void OnItemAppear(const ListSubController& list, int index);
  void OnItemDisappear();
  void OnClickButton();

  void awake() override;

 private:
  std::function<void()> loadPlayScene_;  // made once, reused for every tap
};

}  // namespace game
