// Scroll areas: inertia that settles, elastic edges that spring back, a carousel that
// snaps to pages, and a recycling list that makes only the rows in view.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SnapCarousel.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

// A 1080 x 1000 viewport at y 200 over 3000 px of content.
struct ScrollScene {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& viewport = UiEngine::box("viewport", root, {0, 200, 1080, 1000});
  RectTransform& content = ui::element("content", viewport);
  ScrollRect& scroll = viewport.gameObject().addComponent<ScrollRect>();

  explicit ScrollScene(ScrollRect::Movement movement = ScrollRect::Movement::Elastic) {
    viewport.gameObject().addComponent<Image>();
    content.setPivot({0, 0});
    content.setAnchors({0, 0}, {1, 0});
    content.setSizeDelta({0, 3000});
    content.setAnchoredPosition({0, 0});
    scroll.setContent(&content);
    scroll.movement = movement;
  }
  float y() const { return content.anchoredPosition().y; }
};

TEST(ScrollRect, FlingKeepsGoingThenSettles) {
  ScrollScene s;
  s.e.drag({540, 900}, {540, 600}, 5);  // 300 px up in 5 frames: a quick fling
  float released = s.y();
  EXPECT_LT(released, -300);  // the release frame already moved on
  s.e.wait(0.5f);
  EXPECT_LT(s.y(), released - 100);  // still travelling after the release
  s.e.wait(4);
  float settled = s.y();
  EXPECT_EQ(s.scroll.velocity(), (Vec2{}));
  s.e.step(10);
  EXPECT_EQ(s.y(), settled);
  EXPECT_GE(settled, -2000);  // within the content's bounds
}

TEST(ScrollRect, EdgesByMovementKind) {
  const struct {
    ScrollRect::Movement movement;
    bool stretchesWhileDragged;
  } cases[] = {{ScrollRect::Movement::Elastic, true}, {ScrollRect::Movement::Clamped, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.movement));
    ScrollScene s(c.movement);
    s.e.input.press({540, 600});
    s.e.step();
    s.e.input.move({540, 800});  // pull the top 200 px down
    s.e.step();
    if (c.stretchesWhileDragged) {
      EXPECT_GT(s.y(), 10);
      EXPECT_LT(s.y(), 200);  // held back by the rubber band
    } else {
      EXPECT_EQ(s.y(), 0);
    }
    s.e.input.release({540, 800});
    s.e.step();
    s.e.wait(1);
    EXPECT_EQ(s.y(), 0);
    EXPECT_EQ(s.scroll.velocity(), (Vec2{}));
  }
}

TEST(ScrollRect, NormalizedPositionRunsTopToBottom) {
  ScrollScene s;
  EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 1);
  s.scroll.setNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(s.y(), -2000);
  s.scroll.setNormalizedPosition({0, 0.5f});
  EXPECT_FLOAT_EQ(s.y(), -1000);
  EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 0.5f);
}

TEST(ScrollRect, DragStartedOnAButtonScrollsAndDoesNotClick) {
  ScrollScene s;
  s.scroll.inertia = false;
  RectTransform& row = UiEngine::box("row", s.content, {0, 0, 1080, 200});
  row.gameObject().addComponent<Image>();
  int clicks = 0;
  row.gameObject().addComponent<Button>().onClick.subscribe([&] { ++clicks; });
  s.e.drag({540, 300}, {540, 100}, 4);
  EXPECT_NEAR(s.y(), -200, 1);
  EXPECT_EQ(clicks, 0);
}

TEST(ScrollRect, TellsWhenADragBeginsAndEnds) {
  ScrollScene s;
  RectTransform& row = UiEngine::box("row", s.content, {0, 0, 1080, 200});
  row.gameObject().addComponent<Image>();
  row.gameObject().addComponent<Button>();
  int begun = 0, ended = 0;
  s.scroll.onDragBegin.subscribe([&] { ++begun; });
  s.scroll.onDragEnd.subscribe([&] {
    EXPECT_FALSE(s.scroll.dragging());
    ++ended;
  });
  s.e.tap({540, 600});
  EXPECT_EQ(begun + ended, 0) << "a tap is no drag";
  s.e.drag({540, 900}, {540, 700}, 4);  // on the area itself
  s.e.drag({540, 300}, {540, 500}, 4);  // from a button inside it
  EXPECT_EQ(begun, 2);
  EXPECT_EQ(ended, 2);
}

// Five 1080 px pages.
struct CarouselScene {
  UiEngine e;
  RectTransform& root = e.canvas();
  RectTransform& viewport = UiEngine::box("islands", root, {0, 400, 1080, 1000});
  RectTransform& content = ui::element("content", viewport);
  SnapCarousel& carousel = viewport.gameObject().addComponent<SnapCarousel>();
  std::vector<int> changes;

  CarouselScene() {
    viewport.gameObject().addComponent<Image>();
    for (int i = 0; i < 5; ++i) ui::element("page" + std::to_string(i), content);
    carousel.setContent(&content);
    carousel.layoutPages();
    carousel.onPageChanged.subscribe([this](int p) { changes.push_back(p); });
  }
};

TEST(SnapCarousel, SnapsToTheNearestPageAfterADrag) {
  const struct {
    float dx;
    int moves;
    int page;
  } cases[] = {
      {-400, 20, 0},   // less than half a page: back to the first
      {-700, 20, 1},   // more than half: the next
      {-1700, 30, 2},  // more than one and a half
      {500, 20, 0},    // past the left end
      {-250, 2, 1},    // short but quick: a flick to the next page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    CarouselScene s;
    s.e.drag({900, 800}, {900 + c.dx, 800}, c.moves);
    s.e.wait(1);
    EXPECT_EQ(s.carousel.currentPage(), c.page);
    EXPECT_FALSE(s.carousel.snapping());
    EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, -1080.0f * c.page);
    EXPECT_EQ(s.changes, c.page ? std::vector<int>{c.page} : std::vector<int>{});
    // The page in view is the one whose centre is the viewport's.
    s.e.ui.layout();
    EXPECT_FLOAT_EQ(s.e.scene().find("page" + std::to_string(c.page))->getComponent<RectTransform>()->canvasCentre().x,
                    540);
  }
}

TEST(SnapCarousel, ScrollToPageClampsAndJumps) {
  CarouselScene s;
  s.carousel.scrollToPage(9, false);
  EXPECT_EQ(s.carousel.currentPage(), 4);
  EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, -4320);
  s.carousel.scrollToPage(2);
  s.e.wait(1);
  EXPECT_FLOAT_EQ(s.content.anchoredPosition().x, -2160);
  EXPECT_EQ(s.changes, (std::vector<int>{4, 2}));
}

// 120 rows of 160 px with 16 px between them in the 1000 px viewport.
struct ListScene : ScrollScene {
  RecyclingList& list = viewport.gameObject().addComponent<RecyclingList>();
  std::vector<int> appeared, disappeared;

  ListScene() {
    list.itemSize = {0, 160};
    list.spacing = {0, 16};
    list.setFactory([this](Transform& parent) -> GameObject& {
      GameObject& go = e.scene().createObject("item", &parent);
      go.addComponent<RectTransform>();
      go.addComponent<Image>();
      return go;
    });
    list.onItemAppear = [this](GameObject&, int i) { appeared.push_back(i); };
    list.onItemDisappear = [this](GameObject&, int i) { disappeared.push_back(i); };
    list.setItemCount(120);
  }
  std::set<int> visible() const {
    std::set<int> v;
    for (int i = 0; i < 120; ++i)
      if (list.itemAt(i)) v.insert(i);
    return v;
  }
};

TEST(RecyclingList, MakesOnlyVisibleRowsAndReusesThemWhileScrolling) {
  ListScene s;
  EXPECT_EQ(s.visible(), (std::set<int>{0, 1, 2, 3, 4, 5}));  // rows at 0 .. 880 start in view
  EXPECT_FLOAT_EQ(s.content.size().y, 120 * 176 - 16);
  int made = s.list.createdCount();

  s.scroll.setNormalizedPosition({0, 0.5f});
  s.appeared.clear();
  s.e.step();
  std::set<int> middle = s.visible();
  ASSERT_FALSE(middle.empty());
  // Scrolled 0.5 x (21104 - 1000) = 10052 px: rows 57 .. 62 touch the view.
  EXPECT_EQ(*middle.begin(), 57);
  EXPECT_EQ(*middle.rbegin(), 62);
  EXPECT_EQ(std::set<int>(s.appeared.begin(), s.appeared.end()), middle);
  EXPECT_EQ(std::set<int>(s.disappeared.begin(), s.disappeared.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_LE(s.list.createdCount(), made + 1);

  // Every row shown sits where its index says.
  s.e.ui.layout();
  for (int i : middle) {
    RectF r = s.list.itemAt(i)->getComponent<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(r.y, 200 + i * 176 - 10052) << i;
  }

  s.scroll.setNormalizedPosition({0, 0});
  s.e.step();
  EXPECT_EQ(*s.visible().rbegin(), 119);
  EXPECT_LE(s.list.createdCount(), made + 1);
}

TEST(RecyclingList, SetupShowsEveryVisibleRowAgainAndShortListsStayShort) {
  ListScene s;
  s.appeared.clear();
  s.list.setup();
  EXPECT_EQ(std::set<int>(s.appeared.begin(), s.appeared.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
  s.list.setItemCount(3);
  EXPECT_EQ(s.visible(), (std::set<int>{0, 1, 2}));
  s.list.setItemCount(0);
  s.e.step();
  EXPECT_EQ(s.list.visibleCount(), 0);
}

}  // namespace
}  // namespace engine::testing
