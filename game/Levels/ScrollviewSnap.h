#pragma once
// Snaps the paged level grid to a page: when a drag is let go the content glides, linearly
// over `snapTime` seconds of game time, to the nearest page (a half-way release goes to
// the even page) within the pages there are; a new drag stops the glide. At the end of a
// glide the position is kept in LevelScroller::anchoredPositionX. Works on the scroll area
// of its own object, whose content's grid layout gives the page width (cell plus spacing);
// positions are the content's anchored position.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class ScrollviewSnap : public engine::Behaviour {
 public:
  float snapTime = 0.3f;
  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::RectTransform> content;
  engine::Handle<engine::GridLayoutGroup> contentGridLayoutGroup;

  // The page a content at anchored x would snap to, of `pages`.
  static int NearestPage(float contentX, float pageWidth, int pages);
  bool Snapping() const;

  void OnBeginDrag();
  void OnEndDrag();

  void awake() override;
  void onDestroy() override;

 private:
  engine::Routine Snap(engine::Vec2 target);
  int PageCount() const;

  engine::RoutineHandle snap_;
  engine::Event<>::Token beginToken_ = 0, endToken_ = 0;
};

}  // namespace game
