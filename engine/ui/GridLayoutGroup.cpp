/*
 * Places the active children that have a rect into equal cells, in child order. The counting and
 * the placing pass use the same test, so the count kept by layout() can be compared in
 * lateUpdate().
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::activeChildren() const {
  int n = 0;
  for (Transform* t : transform().children())
    n += t->gameObject().activeSelf() && t->gameObject().getComponent<RectTransform>() != nullptr;
  return n;
}

int GridLayoutGroup::columns() const {
  int n = activeChildren();
  int count = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) return std::min(count, std::max(n, 1));
  // Rounds up: 7 children over 3 rows take (7 + 2) / 3 = 3 columns. Cells still fill row by row,
  // so 4 children take 2 columns and end up in 2 rows.
  return std::max(1, (n + count - 1) / count);
}

int GridLayoutGroup::rows() const {
  int n = activeChildren();
  int cols = columns();
  return std::max(1, (n + cols - 1) / cols);
}

void GridLayoutGroup::layout() {
  auto* own = getComponent<RectTransform>();
  if (!own) return;
  int cols = columns(), rowCount = rows();
  Vec2 block{cols * cellSize.x + (cols - 1) * spacing.x, rowCount * cellSize.y + (rowCount - 1) * spacing.y};
  // Negative when the block is larger than the element; an alignment of 0.5 then lets it stick out
  // equally on both sides.
  Vec2 free = own->size() - block - padding;
  Vec2 origin{padding.x + free.x * alignment.x, padding.y + free.y * alignment.y};
  int i = 0;
  for (Transform* t : transform().children()) {
    auto* cell = t->gameObject().getComponent<RectTransform>();
    if (!cell || !t->gameObject().activeSelf()) continue;
    int row = i / cols, col = i % cols;
    Vec2 at{origin.x + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f,
            origin.y + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f};
    cell->place({0, 0}, cellSize, at);
    ++i;
  }
  laidOut_ = i;
}

void GridLayoutGroup::lateUpdate() {
  // The initial -1 matches no count, so the first pass lays out.
  if (activeChildren() != laidOut_) layout();
}

}  // namespace engine
