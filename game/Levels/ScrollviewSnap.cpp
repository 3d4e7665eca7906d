/*
 * Listens to the scroll area's drag events and replaces its own settling with a glide to a page.
 * The end of a drag picks the page from the content's position and starts the Snap routine; the
 * beginning of one stops it. Both go through snap_, so at most one glide moves the content.
 */
#include "game/Levels/ScrollviewSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/Levels/LevelScroller.h"

namespace game {

using namespace engine;

namespace {

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2.
int roundHalfToEven(float v) {
  float below = std::floor(v);
  int n = static_cast<int>(below);
  float rest = v - below;
  // The parity test also holds below zero: -0.5 has floor -1 and rest 0.5, and as -1 is odd it
  // goes up to 0.
  if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
  return n;
}

}  // namespace

void ScrollviewSnap::awake() {
  ScrollRect* scroll = getComponent<ScrollRect>();
  if (!scroll) return;
  scrollRect = scroll;
  content = scroll->content();
  if (RectTransform* c = content.get()) contentGridLayoutGroup = c->gameObject().getComponent<GridLayoutGroup>();
  // The snap replaces both: the content may be dragged past either end and comes to rest
  // only through the glide.
  scroll->movement = ScrollRect::Movement::Unrestricted;
  scroll->inertia = false;
  // The callbacks hold a handle, not a bare pointer, so an event after this object is gone does
  // nothing.
  Handle<ScrollviewSnap> self(this);
  beginToken_ = scroll->onDragBegin.subscribe([self] {
    if (self) self->OnBeginDrag();
  });
  endToken_ = scroll->onDragEnd.subscribe([self] {
    if (self) self->OnEndDrag();
  });
}

void ScrollviewSnap::onDestroy() {
  if (ScrollRect* scroll = scrollRect.get()) {
    scroll->onDragBegin.unsubscribe(beginToken_);
    scroll->onDragEnd.unsubscribe(endToken_);
  }
}

int ScrollviewSnap::NearestPage(float contentX, float pageWidth, int pages) {
  // Written as a negated comparison so that a NaN width is turned away along with zero and
  // negative ones.
  if (pages <= 0 || !(pageWidth > 0) || !std::isfinite(contentX)) return 0;
  // The content moves left as pages advance, hence the sign: x = -750 with pages 300 wide gives
  // 2.5, which rounds to page 2.
  float raw = -contentX / pageWidth;
  // Far past either end: clamped before the conversion can overflow.
  raw = std::clamp(raw, -1.0f, static_cast<float>(pages));
  return std::clamp(roundHalfToEven(raw), 0, pages - 1);
}

int ScrollviewSnap::PageCount() const {
  RectTransform* c = content.get();
  if (!c) return 0;
  int n = 0;
  // Only active children count as pages, so hidden ones do not extend the range.
  for (Transform* t : c->transform().children()) n += t->gameObject().activeSelf();
  return n;
}

bool ScrollviewSnap::Snapping() const { return services().routines->isRunning(snap_); }

void ScrollviewSnap::OnBeginDrag() {
  if (snap_) stopRoutine(*this, snap_);
  snap_ = {};
}

void ScrollviewSnap::OnEndDrag() {
  RectTransform* c = content.get();
  GridLayoutGroup* grid = contentGridLayoutGroup.get();
  if (!c || !grid) return;
  float pageWidth = grid->cellSize.x + grid->spacing.x;
  int page = NearestPage(c->anchoredPosition().x, pageWidth, PageCount());
  // Stops a glide still running before snap_ is overwritten; otherwise two routines would move the
  // content at once.
  OnBeginDrag();
  snap_ = startRoutine(*this, Snap({-pageWidth * page, 0}));
}

Routine ScrollviewSnap::Snap(Vec2 target) {
  ScrollRect* scroll = scrollRect.get();
  if (!scroll) co_return;
  Vec2 from = scroll->contentPosition();
  float elapsed = 0;
  for (;;) {
    co_await nextFrame;
    elapsed += services().time->deltaTime();
    float t = snapTime > 0 ? std::clamp(elapsed / snapTime, 0.0f, 1.0f) : 1.0f;
    if (ScrollRect* s = scrollRect.get()) s->setContentPosition(from + (target - from) * t);
    // Tested after the position is set, so the last step has t = 1 and lands exactly on the
    // target. A snapTime of 0 lands on the first frame.
    if (elapsed >= snapTime) break;
  }
  // Reached only by a finished glide; one stopped by a new drag leaves the kept position as it
  // was.
  if (RectTransform* c = content.get()) LevelScroller::anchoredPositionX = c->anchoredPosition().x;
}

}  // namespace game
