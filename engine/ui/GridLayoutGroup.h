#pragma once
// Lays the active children of its element out as a grid of equal cells, row by row from
// the top-left: `cellSize` each, `spacing` between them, `padding` (left, top) before the
// first. A fixed column count fills rows of that many; a fixed row count spreads the
// children over that many rows (one row is a horizontal strip). `alignment` places the
// block of cells inside the element when it is smaller or larger than the element: (0, 0)
// top-left, (0.5, 0.5) centred. Children keep their scale; each sits centred in its cell.
// The layout is redone when the number of active children changes, or on layout().

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GridLayoutGroup final : public Behaviour {
 public:
  enum class Constraint { FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Vec2 padding;
  Vec2 alignment;
  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 1;

  // Places the children now.
  void layout();
  // Rows and columns the current children take.
  int columns() const;
  int rows() const;

  void lateUpdate() override;

 private:
  int activeChildren() const;
  int laidOut_ = -1;  // children counted at the last layout
};

}  // namespace engine
