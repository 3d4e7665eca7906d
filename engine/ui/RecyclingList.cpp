/*
 * Keeps cells only for the rows that meet the viewport, and reuses them as the content moves.
 * setup() sizes the content for all entries and rebinds the visible ones; lateUpdate() then
 * compares the content's position with the viewport and swaps just the cells whose entries left or
 * came into view. Live cells sit in active_ in no particular order, hidden ones in spare_.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingList::scrollRect() const { return getComponent<ScrollRect>(); }

void RecyclingList::setItemCount(int count) {
  count_ = std::max(0, count);
  setup();
}

float RecyclingList::cellWidth() const {
  if (itemSize.x > 0) return itemSize.x;
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  int cols = std::max(1, columns);
  float width = c ? c->size().x : 0;
  // Content 1080 wide with padding 20, spacing 16 and 3 columns gives (1080 - 40 - 32) / 3 = 336.
  return std::max(0.0f, (width - 2 * padding.x - spacing.x * (cols - 1)) / cols);
}

void RecyclingList::layoutContent() {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  if (!c) return;
  int cols = std::max(1, columns);
  // Rounds up, so a last row that is only partly filled still gets its height.
  int rows = (count_ + cols - 1) / cols;
  float height = 2 * padding.y + rows * itemSize.y + std::max(0, rows - 1) * spacing.y;
  // The y scrolled to is carried over, so a refresh does not jump back to the top.
  Vec2 keep = c->anchoredPosition();
  // Top-anchored and as wide as the viewport: scrolling is a move of its y alone.
  c->setPivot({0, 0});
  c->setAnchors({0, 0}, {1, 0});
  c->setSizeDelta({0, height});
  c->setAnchoredPosition({0, keep.y});
}

void RecyclingList::place(GameObject& item, int index) const {
  auto* rt = item.getComponent<RectTransform>();
  if (!rt) return;
  int cols = std::max(1, columns);
  int row = index / cols, col = index % cols;
  float w = cellWidth();
  rt->place({0, 0}, {w, itemSize.y}, {padding.x + col * (w + spacing.x), padding.y + row * (itemSize.y + spacing.y)},
            {0, 0});
}

GameObject* RecyclingList::itemAt(int index) const {
  for (const Cell& c : active_)
    if (c.index == index) return c.object.get();
  return nullptr;
}

void RecyclingList::setup() {
  layoutContent();
  refresh(true);
}

void RecyclingList::lateUpdate() { refresh(false); }

void RecyclingList::refresh(bool rebindAll) {
  ScrollRect* s = scrollRect();
  RectTransform* c = s ? s->content() : nullptr;
  RectTransform* vp = s ? s->viewport() : nullptr;
  if (!c || !vp) return;
  int cols = std::max(1, columns);
  float stride = itemSize.y + spacing.y;
  int first = 0, end = 0;  // entries [first, end) are in view
  if (count_ > 0 && stride > 0) {
    // How far the content's top has moved above the viewport's top.
    float scrolled = -vp->pivot().y * vp->size().y - (c->transform().localPosition().y - c->pivot().y * c->size().y);
    int rows = (count_ + cols - 1) / cols;
    // Partly visible rows count. With a stride of 176, no padding, 400 scrolled and a view of
    // 1000, the rows run from floor(2.27) = 2 to floor(7.95) = 7.
    int firstRow = static_cast<int>(std::floor((scrolled - padding.y) / stride));
    int lastRow = static_cast<int>(std::floor((scrolled + vp->size().y - padding.y) / stride));
    // An elastic pull can take the range past either end; count_ > 0 makes rows at least 1, so the
    // clamp bounds are valid.
    firstRow = std::clamp(firstRow, 0, rows - 1);
    lastRow = std::clamp(lastRow, 0, rows - 1);
    first = firstRow * cols;
    end = std::min(count_, (lastRow + 1) * cols);
  }

  // Cells that left the view (or all of them, for a full refresh) are put aside.
  for (size_t i = 0; i < active_.size();) {
    Cell& cell = active_[i];
    GameObject* go = cell.object.get();
    bool keep = go && !rebindAll && cell.index >= first && cell.index < end;
    if (keep) {
      ++i;
      continue;
    }
    if (go) {
      // Called while the cell is still active and still knows its entry.
      if (onItemDisappear) onItemDisappear(*go, cell.index);
      go->setActive(false);
      spare_.push_back(cell.object);
    }
    // The last cell fills the gap and i stays put, so the moved cell is checked next.
    active_[i] = active_.back();
    active_.pop_back();
  }

  // Runs after the pass above, so cells just put aside can be reused before new ones are made.
  for (int index = first; index < end; ++index) {
    if (itemAt(index)) continue;
    GameObject* go = nullptr;
    // Handles that come back null are dropped on the way.
    while (!go && !spare_.empty()) {
      go = spare_.back().get();
      spare_.pop_back();
    }
    if (!go) {
      if (!factory_) {
        logError("recycling list " + gameObject().name() + " has no item factory");
        return;
      }
      go = &factory_(c->transform());
      ++created_;
      // place() works in the content's coordinates and does nothing without a RectTransform, so
      // both are ensured for a new cell.
      if (go->transform().parent() != &c->transform()) go->transform().setParent(&c->transform(), false);
      if (!go->getComponent<RectTransform>()) go->addComponent<RectTransform>();
    }
    go->setActive(true);
    place(*go, index);
    // Listed before the callback, so itemAt() already finds the cell there.
    active_.push_back({Handle<GameObject>(go), index});
    if (onItemAppear) onItemAppear(*go, index);
  }
}

}  // namespace engine
