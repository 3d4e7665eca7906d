/*
 * Lays pages out in a row and brings the content to rest on one of them. Page i rests at content x
 * of -i times the page width, and layout, release and glide all use this rule. Letting go of a
 * drag picks a page and passes it to scrollToPage, which sets snapping_. While that is set,
 * lateUpdate moves the content itself instead of the base class.
 */
#include "engine/ui/SnapCarousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SnapCarousel::SnapCarousel() {
  horizontal = true;
  vertical = false;
  inertia = false;  // the glide to a page replaces it
}

int SnapCarousel::pageCount() const {
  RectTransform* c = content();
  if (!c) return 0;
  int n = 0;
  for (Transform* t : c->transform().children()) n += t->gameObject().activeSelf();
  return n;
}

// Falls back to 1 when the viewport has no width, because onEndDrag divides by the result.
float SnapCarousel::pageWidth() const {
  if (pageWidth_ > 0) return pageWidth_;
  float w = viewSize().x;
  return w > 0 ? w : 1;
}

void SnapCarousel::layoutPages() {
  RectTransform* c = content();
  if (!c) return;
  float w = pageWidth();
  int i = 0;
  for (Transform* t : c->transform().children()) {
    auto* page = t->gameObject().getComponent<RectTransform>();
    if (!page || !t->gameObject().activeSelf()) continue;
    page->setPivot({0.5f, 0.5f});
    page->setAnchors({0, 0}, {0, 1});
    page->setSizeDelta({w, 0});
    // The pivot is the page's centre, so pages 800 wide sit at 400, 1200, 2000.
    page->setAnchoredPosition({w * (i + 0.5f), 0});
    ++i;
  }
  Vec2 keep = c->anchoredPosition();
  c->setPivot({0, 0});
  c->setAnchors({0, 0}, {0, 1});
  c->setSizeDelta({w * i, 0});
  c->setAnchoredPosition({keep.x, 0});
}

void SnapCarousel::setPage(int page) {
  if (page == page_) return;
  page_ = page;
  onPageChanged.raise(page);
}

void SnapCarousel::scrollToPage(int page, bool animate) {
  int n = pageCount();
  page = n > 0 ? std::clamp(page, 0, n - 1) : 0;
  // The page changes when the glide starts, not when it arrives.
  setPage(page);
  if (animate) {
    snapping_ = true;
    snapVelocity_ = 0;
  } else {
    snapping_ = false;
    stopMovement();
    setContentPosition({-pageWidth() * page, contentPosition().y});
  }
}

void SnapCarousel::onBeginDrag(const PointerEvent& e) {
  snapping_ = false;
  dragStartPage_ = page_;
  ScrollRect::onBeginDrag(e);
}

void SnapCarousel::onEndDrag(const PointerEvent& e) {
  bool wasDragging = dragging();
  ScrollRect::onEndDrag(e);
  if (!wasDragging) return;
  float raw = -contentPosition().x / pageWidth();
  int page = static_cast<int>(std::lround(raw));
  float speed = velocity().x;
  // At width 800, x -1100 is 1.375 pages and rounds to 1. If the drag began on page 1, a fast move
  // to the left makes it 2. A drag that already rounds to another page gets no extra step, and
  // scrollToPage clamps a step past either end.
  if (page == dragStartPage_ && std::fabs(speed) >= flickSpeed) page += speed < 0 ? 1 : -1;
  stopMovement();
  scrollToPage(page, true);
}

void SnapCarousel::lateUpdate() {
  if (!snapping_) {
    ScrollRect::lateUpdate();
    return;
  }
  float dt = unscaledDelta();
  if (dt <= 0) return;
  Vec2 p = contentPosition();
  float target = -pageWidth() * page_;
  // A critically damped glide with a quarter of snapTime as its time constant arrives
  // within about snapTime.
  float x = smoothDamp(p.x, target, snapVelocity_, snapTime * 0.25f, dt);
  // The damped approach only creeps closer, so the last half pixel is jumped to end the glide.
  if (std::fabs(x - target) < 0.5f) {
    x = target;
    snapping_ = false;
  }
  setContentPosition({x, p.y});
}

}  // namespace engine
