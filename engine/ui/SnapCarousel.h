#pragma once
// Horizontal pages that come to rest on one page: after a drag the content glides to the
// nearest page (a quick flick goes on to the next one). The pages are the content's active
// children, laid side by side one page width apart (the viewport's width unless set).

#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class SnapCarousel final : public ScrollRect {
 public:
  SnapCarousel();

  float snapTime = 0.25f;      // seconds to glide to a page
  float flickSpeed = 1500.0f;  // canvas pixels a second that count as a flick

  Event<int> onPageChanged;

  int pageCount() const;
  int currentPage() const { return page_; }
  float pageWidth() const;
  void setPageWidth(float w) { pageWidth_ = w; }
  bool snapping() const { return snapping_; }
  // Out-of-range pages are clamped; without animation the content jumps there.
  void scrollToPage(int page, bool animate = true);
  // Places the pages side by side and sizes the content to hold them.
  void layoutPages();

  void lateUpdate() override;
  void onBeginDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

 private:
  void setPage(int page);

  float pageWidth_ = 0;
  int page_ = 0;
  int dragStartPage_ = 0;
  bool snapping_ = false;
  float snapVelocity_ = 0;
};

}  // namespace engine
