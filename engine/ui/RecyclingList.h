#pragma once
// A vertical list (rows of `columns` cells) over a ScrollRect on the same object, for
// long lists such as a hundred level items: only the cells in view exist. A cell that
// scrolls out is handed to onItemDisappear, hidden and kept; a cell that scrolls in is
// taken from those kept (or made by the factory) and handed to onItemAppear with its
// entry index (0-based). setup() lays the list out again and shows every visible entry
// anew, so a refresh after a change of progress is one call.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;
class ScrollRect;

class RecyclingList final : public Behaviour {
 public:
  using Factory = std::function<GameObject&(Transform& content)>;
  using ItemCallback = std::function<void(GameObject& item, int index)>;

  Vec2 itemSize{0, 160};  // a width of 0 shares the content's width among the columns
  Vec2 spacing{0, 16};
  Vec2 padding{0, 0};  // left and right, top and bottom
  int columns = 1;

  ItemCallback onItemAppear;
  ItemCallback onItemDisappear;
  void setFactory(Factory f) { factory_ = std::move(f); }

  int itemCount() const { return count_; }
  void setItemCount(int count);
  // Lays the content out again and shows every visible entry anew.
  void setup();
  // The cell showing entry `index`, when it is in view.
  GameObject* itemAt(int index) const;
  int visibleCount() const { return static_cast<int>(active_.size()); }
  // Cells made so far; stays at about a screenful however far the list scrolls.
  int createdCount() const { return created_; }
  ScrollRect* scrollRect() const;

  void lateUpdate() override;

 private:
  struct Cell {
    Handle<GameObject> object;
    int index;
  };
  void layoutContent();
  void refresh(bool rebindAll);
  void place(GameObject& item, int index) const;
  float cellWidth() const;

  Factory factory_;
  int count_ = 0;
  int created_ = 0;
  std::vector<Cell> active_;
  std::vector<Handle<GameObject>> spare_;
};

}  // namespace engine
