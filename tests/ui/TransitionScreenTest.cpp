// The curtain between scenes: cover, callback, uncover; input held from the request to the
// end of the uncovering; one curtain for the whole run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "game/Screens/TransitionScreen.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using game::TransitionScreen;
using game::TransitionScreenStatus;

struct Receiver : Behaviour, PlayAreaHandler {
  int clicks = 0;
  void onPointerClick(const PointerEvent&) override { ++clicks; }
};

// Both scenes hold a curtain of their own, as scene data does.
struct FlowEngine : UiEngine {
  FlowEngine() {
    for (const char* name : {"FirstScene", "GameScene"})
      scenes.registerScene(name, [](Scene& s) {
        game::TransitionScreen::Build(s.createObject("TransitionScreen"));
        s.createObject("PlayArea").addComponent<Receiver>();
      });
    scenes.loadSceneNow("FirstScene");
  }
  // Copies waiting for the end of the frame to go are counted only with `pending`.
  int curtains(bool pending = false) {
    std::vector<TransitionScreen*> all;
    scenes.forEachScene([&](Scene& s) { s.findObjectsOfType(all, true); });
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](TransitionScreen* t) {
      Transform* root = &t->transform();
      while (root->parent()) root = root->parent();
      return pending || !root->gameObject().destroyPending();
    }));
  }
  bool blocked() {
    Behaviour* b = input.targetAt({540, 960});
    return !b || !dynamic_cast<Receiver*>(b);
  }
  Receiver& receiver() { return *scenes.activeScene()->findObjectOfType<Receiver>(); }
};

TEST(TransitionScreen, CoversLoadsAndUncoversWithInputHeldThroughout) {
  FlowEngine e;
  TransitionScreen* curtain = TransitionScreen::Instance();
  ASSERT_NE(curtain, nullptr);
  EXPECT_EQ(&curtain->scene(), &e.scenes.persistentScene());
  EXPECT_FALSE(e.blocked());

  std::vector<std::string> log;
  curtain->SetScreenStatus(TransitionScreenStatus::Open, [&] {
    log.emplace_back("covered");
    e.scenes.loadScene("GameScene");
    TransitionScreen::Instance()->SetScreenStatus(TransitionScreenStatus::Close);
  });
  EXPECT_TRUE(e.blocked());
  e.tap({540, 960});
  EXPECT_EQ(e.receiver().clicks, 0);

  e.wait(TransitionScreen::kOpenSeconds - 0.05f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e.scenes.activeScene()->name(), "FirstScene");
  e.wait(0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"covered"});
  EXPECT_EQ(e.scenes.activeScene()->name(), "GameScene");

  // The new scene's curtain removed itself; the first one carries on uncovering.
  EXPECT_EQ(TransitionScreen::Instance(), curtain);
  EXPECT_EQ(e.curtains(), 1);
  EXPECT_TRUE(e.blocked());
  e.wait(TransitionScreen::kCloseSeconds - 0.1f);
  EXPECT_TRUE(e.blocked());
  e.wait(0.15f);
  EXPECT_FALSE(e.blocked());
  EXPECT_FLOAT_EQ(curtain->canvasGroup->alpha(), 0);
  e.tap({540, 960});
  EXPECT_EQ(e.receiver().clicks, 1);
  EXPECT_EQ(log.size(), 1u);  // Close had no callback
}

TEST(TransitionScreen, SecondRequestRestartsAndDropsThePendingCallback) {
  FlowEngine e;
  TransitionScreen* curtain = TransitionScreen::Instance();
  std::vector<int> ran;
  curtain->SetScreenStatus(TransitionScreenStatus::Open, [&] { ran.push_back(1); });
  e.wait(0.2f);
  curtain->SetScreenStatus(TransitionScreenStatus::Open, [&] { ran.push_back(2); });
  EXPECT_FLOAT_EQ(curtain->canvasGroup->alpha(), 0);  // from its start
  e.wait(TransitionScreen::kOpenSeconds - 0.05f);
  EXPECT_TRUE(ran.empty());
  e.wait(0.1f);
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_FLOAT_EQ(curtain->canvasGroup->alpha(), 1);
  EXPECT_FALSE(e.blocked());  // the end of Open alone unblocks when nobody asks for Close
  e.wait(1);
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(TransitionScreen, ReloadsKeepExactlyTheFirstCurtain) {
  FlowEngine e;
  TransitionScreen* first = TransitionScreen::Instance();
  for (const char* name : {"GameScene", "GameScene", "FirstScene"}) {
    SCOPED_TRACE(name);
    e.scenes.loadScene(name);
    e.step();
    EXPECT_EQ(TransitionScreen::Instance(), first);
    EXPECT_EQ(e.curtains(), 1);
    e.step();
    EXPECT_EQ(e.curtains(true), 1);
  }
}

}  // namespace
}  // namespace engine::testing
