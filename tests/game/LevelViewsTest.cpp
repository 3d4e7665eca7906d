// The island screen's crossing figures and the two extra views of the levels: the paged
// grid (which buttons open, their stars, snapping to a page and reopening on it) and the
// map of decorated tiles (decorations that come and go with the tile), reached from the
// island's level list and closed by the back key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "MenuSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/DeviceKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/IslandsAnimationController.h"
#include "game/Levels/LevelButtonController.h"
#include "game/Levels/LevelScroller.h"
#include "game/Levels/LevelSelectionItem.h"
#include "game/Levels/MoveAnimationController.h"
#include "game/Levels/ScrollviewSnap.h"
#include "game/Screens/UiManagerScript.h"

using namespace vx::testing;
using game::GameManager;

namespace {

constexpr float kDt = 1.0f / 60;
const char* const kFigures[] = {"Sailboat", "Seagull", "Turtle", "Dolphin"};

// 30 levels: the grid shows them on three pages of twelve.
struct ViewsRun : MenuSession {
  ViewsRun() {
    std::vector<std::string> levels;
    for (int n = 1; n <= 30; ++n)
      levels.push_back(levelRecord(n, {{.type = 0, .pos = {0, -2}, .shooting = true}, {.type = 0, .pos = {0, 2}}}));
    sim.setLevels(levels);
  }
  game::IslandsAnimationController& figures() { return *get<game::IslandsAnimationController>("IslandFigures"); }
  int figuresShown() {
    int n = 0;
    for (const char* f : kFigures) n += shown(f);
    return n;
  }
  void openGrid() {
    click("btnLevelMode");
    click("islandCard1");
    click("btnLevelGrid");
  }
  engine::RectTransform& gridContent() { return *get<engine::RectTransform>("levelGridContent"); }
  // A drag of the grid by `dx` canvas pixels in ten moves, held; then let go, and
  // `after` frames more.
  void holdDrag(float dx) {
    rt->input().press(kFrom);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      rt->input().move(kFrom + engine::Vec2{dx * i / 10, 0});
      frames(1);
    }
    held_ = dx;
  }
  void letGo(int after = 0) {
    rt->input().release(kFrom + engine::Vec2{held_, 0});
    frames(after + 1);
  }
  void dragGrid(float dx, int after = 0) {
    holdDrag(dx);
    letGo(after);
  }

 private:
  static constexpr engine::Vec2 kFrom{540, 1000};
  float held_ = 0;
};

bool turnedOver(const engine::GameObject& go) { return (go.transform().rotation() * engine::Vec3{1, 0, 0}).x < 0; }

}  // namespace

TEST(IslandFigures, OneAtATimeAfterAPauseAndTurnedWhenHeadingRight) {
  ViewsRun m;
  m.start(0);
  m.click("btnLevelMode");
  auto& c = m.figures();
  double t = 0, firstStart = -1, idleSince = 0;
  int seenRight = 0, seenLeft = 0, lastCrossings = 0;
  while (t < 90) {
    m.frames(1);
    t += kDt;
    ASSERT_LE(m.figuresShown(), 1) << "at " << t << " s";
    if (c.Crossings() != lastCrossings) {
      // A new crossing follows a pause of 3 to 7 s (the frame it starts on included).
      double pause = t - idleSince;
      EXPECT_GE(pause, 3.0 - 3 * kDt) << "at " << t;
      EXPECT_LE(pause, 7.0 + 2 * kDt) << "at " << t;
      if (firstStart < 0) firstStart = t;
      lastCrossings = c.Crossings();
      engine::GameObject& go = *c.animationObj[c.index];
      EXPECT_EQ(turnedOver(go), c.ran == game::SideGoal::sideRight) << go.name();
      (c.ran == game::SideGoal::sideRight ? seenRight : seenLeft)++;
    }
    if (!c.Crossing() && c.onScene && m.figuresShown() == 0 && idleSince < 0) idleSince = t;
    if (c.Crossing()) idleSince = -1;
  }
  EXPECT_GE(firstStart, 3.0 - 3 * kDt);
  EXPECT_GE(c.Crossings(), 5);
  EXPECT_GT(seenLeft, 0);
  EXPECT_GT(seenRight, 0);
  // Every figure ends its crossing facing left again.
  for (const auto& f : c.animationObj)
    if (!f->activeSelf()) {
      EXPECT_FALSE(turnedOver(*f)) << f->name();
    }
}

TEST(IslandFigures, DolphinStartsBelowTheLeftMarkerAndHeadingLeftArrivesAtOnce) {
  ViewsRun m;
  m.start(0);
  // Only the dolphin crosses, so every crossing is one of its two kinds.
  auto& c = m.figures();
  engine::GameObject* dolphin = m.object("Dolphin");
  ASSERT_TRUE(dolphin);
  c.animationObj = {engine::Handle<engine::GameObject>(dolphin)};
  m.click("btnLevelMode");
  engine::Vec3 left = m.object("limitLeft")->transform().position();
  engine::Vec3 below = game::MoveAnimationController::Lowered(*dolphin, left, 1);
  EXPECT_FLOAT_EQ(below.y - left.y, game::MoveAnimationController::kCanvasPixelsPerUnit);
  int lefts = 0, rights = 0, seen = 0;
  for (int frame = 0; frame < 60 * 120 && (lefts < 2 || rights < 1); ++frame) {
    m.frames(1);
    if (c.Crossings() == seen) continue;
    seen = c.Crossings();
    if (c.ran == game::SideGoal::sideLeft) {
      ++lefts;
      // Started at its goal's x: over within a frame, and the next pause has begun.
      m.frames(1);
      EXPECT_FALSE(c.Crossing());
      EXPECT_FALSE(dolphin->activeSelf());
      EXPECT_EQ(c.Crossings(), seen) << "the next crossing waits for a new pause";
    } else {
      ++rights;
      EXPECT_NEAR(dolphin->transform().position().y, below.y, 1e-3);
      EXPECT_TRUE(turnedOver(*dolphin));
      float x0 = dolphin->transform().position().x;
      m.frames(10);
      EXPECT_GT(dolphin->transform().position().x, x0) << "heading right";
    }
  }
  EXPECT_GE(lefts, 2);
  EXPECT_GE(rights, 1);
}

TEST(IslandFigures, GoOnAfterTheScreenIsClosedAndOpenedAgain) {
  ViewsRun m;
  m.start(0);
  m.click("btnLevelMode");
  m.frames(60);  // inside the first pause
  m.click("btnExitLevelChooser");
  m.frames(60 * 10);
  EXPECT_EQ(m.figures().Crossings(), 0) << "hidden, nothing crosses";
  m.click("btnLevelMode");
  m.frames(60 * 8);
  EXPECT_GE(m.figures().Crossings(), 1);
}

TEST(LevelGrid, ButtonsOpenByTheUnlockRuleAndShowTheirStars) {
  ViewsRun m;
  seedPrefs(
      m.sim,
      {{"LevelSolved", "1;2;5;"}, {"LevelHasStar", "1;"}, {"LevelStarCollected", "2;"}, {"StarByBulletTime", "5;"}},
      {{"MaxLevelSolved", 2}});
  m.start(0);
  m.openGrid();
  EXPECT_EQ(m.get<game::LevelScroller>("levelGrid")->Pages(), 3);
  EXPECT_TRUE(m.object("levelButton30"));
  EXPECT_FALSE(m.object("levelButton31"));
  struct Case {
    int level;
    bool open;
    bool time, scenario, bulletTime;
  };
  const Case cases[] = {{1, true, true, false, false},   {2, true, false, true, false}, {3, true, false, false, false},
                        {4, false, false, false, false}, {5, true, false, false, true}, {6, false, false, false, false},
                        {13, false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto* button = m.get<engine::Button>("levelButton" + std::to_string(c.level));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->interactable(), c.open);
    auto* image = button->getComponent<engine::Image>();
    EXPECT_EQ(image->color() == m.get<game::LevelScroller>("levelGrid")->disableColor, !c.open);
    auto* stars = button->getComponent<game::LevelButtonController>();
    EXPECT_EQ(stars->LevelNumber(), c.level);
    EXPECT_EQ(stars->TimeStar()->gameObject().activeSelf(), c.time);
    EXPECT_EQ(stars->ScenarioStar()->gameObject().activeSelf(), c.scenario);
    EXPECT_EQ(stars->BulletTimeStar()->gameObject().activeSelf(), c.bulletTime);
  }
}

TEST(LevelGrid, TappingAButtonStartsItsLevelInQuestMode) {
  ViewsRun m;
  seedPrefs(m.sim, {{"LevelSolved", "1;2;"}}, {{"MaxLevelSolved", 2}});
  m.start(0);
  m.openGrid();
  GameManager::gameMode = game::GameMode::Endless;
  GameManager::rewardType = game::GameRewardType::Gem;
  m.click("levelButton4");
  EXPECT_EQ(GameManager::levelLoaded, 0) << "level 4 is locked";
  m.click("levelButton3");
  EXPECT_EQ(GameManager::levelLoaded, 3);
  EXPECT_EQ(GameManager::gameMode, game::GameMode::Quest);
  EXPECT_EQ(GameManager::rewardType, game::GameRewardType::Gem) << "the reward type is left as it was";
  m.frames(60);
  ASSERT_TRUE(m.rt->scenes().activeScene());
  EXPECT_EQ(m.rt->scenes().activeScene()->name(), "GameScene");
}

TEST(LevelGrid, PageNearestARelease) {
  struct Case {
    float pagesMoved;  // how far the content was dragged left, in pages
    int page;
  };
  // Halves go to the even page; past either end, the end page.
  const Case cases[] = {{0, 0},    {0.4f, 0}, {0.5f, 0},  {0.6f, 1},  {1.5f, 2}, {2.5f, 2},
                        {3.7f, 2}, {40, 2},   {-0.8f, 0}, {-1e9f, 0}, {1e9f, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(game::ScrollviewSnap::NearestPage(-1080 * c.pagesMoved, 1080, 3), c.page) << c.pagesMoved;
  EXPECT_EQ(game::ScrollviewSnap::NearestPage(-500, 0, 3), 0) << "no page width";
  EXPECT_EQ(game::ScrollviewSnap::NearestPage(-500, 1080, 0), 0) << "no pages";
}

TEST(LevelGrid, ADragSnapsLinearlyToAPageAndTheGridReopensThere) {
  game::LevelScroller::anchoredPositionX = 0;
  float kept = 0;
  {
    ViewsRun m;
    m.start(0);
    m.openGrid();
    auto& content = m.gridContent();
    // Dragged 0.7 pages left: released at -756 px, it glides to page 1 (-1080) in 0.3 s.
    m.dragGrid(-756);
    float released = content.anchoredPosition().x;
    EXPECT_NEAR(released, -756, 110) << "part of the glide already ran";
    auto* snap = m.get<game::ScrollviewSnap>("levelGridView");
    EXPECT_TRUE(snap->Snapping());
    m.frames(8);
    EXPECT_GT(content.anchoredPosition().x, -1080);
    EXPECT_LT(content.anchoredPosition().x, released);
    m.frames(12);
    EXPECT_FALSE(snap->Snapping());
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -1080);
    EXPECT_FLOAT_EQ(game::LevelScroller::anchoredPositionX, -1080);

    // Released half-way between two pages: the even one, whichever way the drag went.
    m.dragGrid(-540, 30);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -2160) << "page 1.5 goes to page 2";
    m.dragGrid(1620, 30);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, 0) << "page 0.5 goes to page 0";
    // A drag far past the last page comes back to the last one.
    m.dragGrid(-3000, 30);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -2160);
    // A new drag stops a glide under way: the content follows the finger alone.
    m.dragGrid(700, 5);
    EXPECT_TRUE(snap->Snapping());
    m.holdDrag(-300);
    EXPECT_FALSE(snap->Snapping());
    float held = content.anchoredPosition().x;
    m.frames(10);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, held);
    m.letGo(30);
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -2160);
    kept = game::LevelScroller::anchoredPositionX;
    EXPECT_FLOAT_EQ(kept, -2160);
  }
  // The next visit of the menu builds the grid again, on the page last snapped to.
  ViewsRun again;
  again.start(0);
  again.openGrid();
  EXPECT_FLOAT_EQ(again.gridContent().anchoredPosition().x, kept);
  game::LevelScroller::anchoredPositionX = 0;
}

TEST(LevelViews, BackKeysCloseTheMapThenTheGridThenTheList) {
  ViewsRun m;
  m.start(0);
  m.openGrid();
  m.click("btnLevelMap");
  auto* ui = game::UiManagerScript::Instance();
  EXPECT_EQ(ui->WindowCount(), 4);  // level mode, the list, the grid, the map
  for (const char* panel : {"levelMap", "levelGrid", "levelsHolder"}) {
    EXPECT_TRUE(m.shown(panel)) << panel;
    m.rt->keys().release("back");
    m.frames(2);
    EXPECT_FALSE(m.shown(panel)) << panel;
  }
  EXPECT_TRUE(m.shown("levelScrollView"));
  EXPECT_EQ(ui->WindowCount(), 1);
  // The views' own back buttons do the same.
  m.click("islandCard1");
  m.click("btnLevelGrid");
  m.click("btnLevelMap");
  m.click("btnExitLevelMap");
  m.click("btnExitLevelGrid");
  EXPECT_TRUE(m.shown("levelsHolder"));
  EXPECT_EQ(ui->WindowCount(), 2);
}

TEST(LevelMap, DecorationsComeAndGoWithTheTile) {
  ViewsRun m;
  seedPrefs(m.sim, {{"LevelSolved", "1;"}}, {{"MaxLevelSolved", 1}});
  m.start(0);
  m.openGrid();
  auto liveChildren = [](const engine::Image& slot) {
    int n = 0;
    for (engine::Transform* c : slot.transform().children()) n += !c->gameObject().destroyPending();
    return n;
  };
  // Each opening shows the tiles anew; a tile never keeps decorations from before.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    m.click("btnLevelMap");
    auto* tile = m.get<game::LevelSelectionItem>("levelTile2");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->level, 2);
    int islands = 0, decorated = 0;
    for (const auto& slot : tile->images) {
      bool island = !slot->sprite().empty();
      islands += island;
      EXPECT_EQ(slot->color().a, island ? 1.0f : 0.0f);
      EXPECT_EQ(liveChildren(*slot), island ? 0 : 1);
      decorated += !island;
    }
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(decorated, 2);
    m.click("btnExitLevelMap");
  }
  // Leaving the view empties every slot.
  m.click("btnLevelMap");
  auto* tile = m.get<game::LevelSelectionItem>("levelTile2");
  tile->OnItemDisappear();
  m.frames(1);
  for (const auto& slot : tile->images) {
    EXPECT_EQ(slot->transform().childCount(), 0);
    EXPECT_TRUE(slot->sprite().empty());
    EXPECT_EQ(slot->color().a, 0.0f);
  }
}

TEST(LevelMap, TilesFollowTheUnlockRuleAndStartTheirLevel) {
  ViewsRun m;
  seedPrefs(m.sim, {{"LevelSolved", "1;"}}, {{"MaxLevelSolved", 1}});
  m.start(0);
  m.openGrid();
  m.click("btnLevelMap");
  EXPECT_FALSE(m.get<engine::Button>("levelTile3")->interactable());
  m.click("levelTile3");
  EXPECT_EQ(GameManager::levelLoaded, 0);
  m.click("levelTile2");
  EXPECT_EQ(GameManager::levelLoaded, 2);
  EXPECT_EQ(GameManager::gameMode, game::GameMode::Quest);
}
