/*
 * Steps a bare engine frame by frame and checks how objects, components and transforms behave.
 * Tests compare what holds right after a call with what holds after a frame, since destroys and
 * loadScene requests wait for the frame to run. Callback order is read from a log that Recorder
 * fills, and object lifetime from handles that turn false once their object is gone. Frame lengths
 * matter: they decide which fixed steps and delays fall due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using engine::testing::BareEngine;

namespace {

// Writes one "id:callback" entry per lifecycle call, so a test can compare whole sequences and
// notice extra calls too. The log is borrowed and must stay alive while any callback can still
// run.
struct Recorder : Behaviour {
  std::vector<std::string>* log;
  std::string id;
  Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
  void note(const char* what) { log->push_back(id + ":" + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

// Records whether awake could already see a Sibling on the same object, which depends on when
// awake runs.
struct FindsSibling : Behaviour {
  bool foundInAwake = false;
  void awake() override;
};
struct Sibling : Behaviour {};
void FindsSibling::awake() { foundInAwake = getComponent<Sibling>() != nullptr; }

}  // namespace

TEST(Scene, LifecycleRunsInOrderAcrossFrames) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still reports
  BareEngine e;
  GameObject& go = e.scene().createObject("a");
  go.addComponent<Recorder>(&log, "a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
  log.clear();
  e.frames(1, 0.02f);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
  log.clear();
  // The frame in between must add nothing while the object is inactive. Switching it on again
  // brings enable but no second awake.
  go.setActive(false);
  e.frames(1, 0.02f);
  go.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:enable"}));
  log.clear();
  e.scene().destroy(go);
  EXPECT_TRUE(log.empty()) << "destroy waits for the end of the frame";
  // A frame of zero length holds no fixed step, so "fixed" is missing from the list. Update and
  // late still run, because the object lives until the frame ends.
  e.frames(1, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

// Once the frame has run, the references taken at creation dangle, so from there on only the
// handles may be asked about the two objects.
TEST(Scene, DeferredDestroyKeepsObjectFindableUntilFrameEndThenHandlesReadNull) {
  BareEngine e;
  GameObject& parent = e.scene().createObject("parent");
  GameObject& child = e.scene().createObject("child", &parent.transform());
  Handle<GameObject> hp(parent), hc(child);
  e.scene().destroy(parent);
  e.scene().destroy(parent);  // twice is harmless
  EXPECT_EQ(e.scene().find("parent"), &parent);
  EXPECT_TRUE(hp);
  e.frames(1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc) << "children go with their parent";
  EXPECT_EQ(e.scene().find("child"), nullptr);
  EXPECT_EQ(e.scene().objectCount(), 0u);
}

TEST(Scene, DelayedDestroyUsesGameTime) {
  BareEngine e;
  Handle<GameObject> h(e.scene().createObject("fx"));
  e.scene().destroy(*h, 0.5f);
  e.time.setTimeScale(0.5f);
  e.frames(50, 0.01f);  // 0.25 s of game time
  EXPECT_TRUE(h);
  e.frames(51, 0.01f);
  EXPECT_FALSE(h);
}

TEST(Scene, InactiveObjectsAwakeOnFirstActivationAndAreNotFound) {
  std::vector<std::string> log;  // outlives the engine, whose teardown still reports
  BareEngine e;
  GameObject& go = e.scene().createObject("hidden");
  go.setActive(false);
  go.addComponent<Recorder>(&log, "h");
  go.setTag("Hazard");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e.scene().find("hidden"), nullptr);
  // With true, find also returns inactive objects; the searches by name, tag and type skip them
  // otherwise.
  EXPECT_EQ(e.scene().find("hidden", true), &go);
  EXPECT_EQ(e.scene().findWithTag("Hazard"), nullptr);
  EXPECT_EQ(e.scene().findObjectOfType<Recorder>(), nullptr);
  go.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"h:awake", "h:enable"}));
  EXPECT_EQ(e.scene().findObjectOfType<Recorder>(), go.getComponent<Recorder>());
}

// FindsSibling is added before Sibling, so an awake run inside addComponent would find nothing.
// The flag can only be true if instantiate lets the whole builder finish first.
TEST(Scene, TemplateInstantiatesWholeHierarchyBeforeAwake) {
  BareEngine e;
  ObjectTemplate tmpl("Clock", [](GameObject& root) {
    root.addComponent<FindsSibling>();
    root.addComponent<Sibling>();
    GameObject& arrow = root.scene().createObject("arrow", &root.transform());
    arrow.transform().setLocalPosition({0, 0.6f, 0});
  });
  GameObject& a = e.scene().instantiate(tmpl, {1, 2, 0}, Quat::fromZ(90));
  EXPECT_EQ(a.name(), "Clock");
  EXPECT_TRUE(a.getComponent<FindsSibling>()->foundInAwake);
  ASSERT_EQ(a.transform().childCount(), 1);
  // The arrow's local (0, 0.6) turned by 90 degrees becomes (-0.6, 0); adding the root's (1, 2)
  // gives (0.4, 2).
  Vec3 tip = a.transform().child(0)->position();
  EXPECT_NEAR(tip.x, 1 - 0.6f, 1e-5);
  EXPECT_NEAR(tip.y, 2, 1e-5);
}

TEST(Transform, WorldAndLocalValuesThroughParents) {
  BareEngine e;
  GameObject& p = e.scene().createObject("p");
  p.transform().setLocalPosition({1, 1, 0});
  p.transform().setLocalScale({2, 2, 1});
  p.transform().setLocalRotation(Quat::fromZ(90));
  // Scale applies first, then rotation, then position: (1, 0) doubles to (2, 0), turns to (0, 2)
  // and moves by (1, 1) to (1, 3).
  GameObject& c = e.scene().createObject("c", &p.transform());
  c.transform().setLocalPosition({1, 0, 0});
  EXPECT_NEAR(c.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(c.transform().position().y, 3, 1e-5);
  EXPECT_NEAR(c.transform().rotation().zAngle(), 90, 1e-4);
  // Passing true keeps the world placement, so the lost parent's scale of 2 has to show up in the
  // local scale.
  c.transform().setParent(nullptr, true);
  EXPECT_NEAR(c.transform().position().y, 3, 1e-5);
  EXPECT_NEAR(c.transform().localScale().x, 2, 1e-5);
}

TEST(Scene, LoadIsDeferredAndKeptObjectsSurvive) {
  BareEngine e;
  e.scenes.registerScene("Other", [](Scene& s) { s.createObject("built"); });
  Handle<GameObject> kept(e.scene().createObject("kept"));
  Handle<GameObject> dropped(e.scene().createObject("dropped"));
  e.scenes.keepAcrossLoads(*kept);
  EXPECT_TRUE(e.scenes.loadScene("Other"));
  // An unknown name is refused at once and leaves the pending load of "Other" in place.
  EXPECT_FALSE(e.scenes.loadScene("Nope"));
  EXPECT_EQ(e.scenes.activeScene()->name(), "Test");
  e.frames(1);
  EXPECT_EQ(e.scenes.activeScene()->name(), "Other");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_NE(e.scenes.find("built"), nullptr);
}

// The leaf itself is never changed: each case alters a transform one or two levels above it. The
// cases share these objects and run in order, so the last one needs mid to have been moved under
// other just before.
TEST(Transform, WorldVersionMovesWithEveryChangeOfPlacementUpTheParents) {
  BareEngine e;
  GameObject& root = e.scene().createObject("root");
  GameObject& mid = e.scene().createObject("mid", &root.transform());
  GameObject& leaf = e.scene().createObject("leaf", &mid.transform());
  GameObject& other = e.scene().createObject("other");
  struct Case {
    const char* change;
    void (*apply)(Transform& root, Transform& mid, Transform& other);
  } cases[] = {
      {"root local position",
       [](Transform& r, Transform&, Transform&) {
         r.setLocalPosition({1, 0, 0});
       }},
      {"root local rotation", [](Transform& r, Transform&, Transform&) { r.setLocalRotation(Quat::fromZ(30)); }},
      {"root local scale",
       [](Transform& r, Transform&, Transform&) {
         r.setLocalScale({2, 2, 1});
       }},
      {"mid world position",
       [](Transform&, Transform& m, Transform&) {
         m.setPosition({0, 3, 0});
       }},
      {"mid world rotation", [](Transform&, Transform& m, Transform&) { m.setRotation(Quat::fromZ(10)); }},
      {"mid rotate in place",
       [](Transform&, Transform& m, Transform&) {
         m.rotate({0, 0, 5});
       }},
      {"root translate",
       [](Transform& r, Transform&, Transform&) {
         r.translate({0, 1, 0});
       }},
      {"mid to another parent", [](Transform&, Transform& m, Transform& o) { m.setParent(&o, false); }},
      {"mid back to the root", [](Transform& r, Transform& m, Transform&) { m.setParent(&r, true); }},
  };
  for (const Case& c : cases) {
    uint64_t before = leaf.transform().worldVersion();
    c.apply(root.transform(), mid.transform(), other.transform());
    EXPECT_NE(leaf.transform().worldVersion(), before) << c.change;
  }
  // Taken before the position is read, so the check also covers that reading leaves the version
  // alone.
  uint64_t settled = leaf.transform().worldVersion();
  (void)leaf.transform().position();
  other.transform().setLocalPosition({5, 5, 0});  // no longer a parent of the leaf's
  EXPECT_EQ(leaf.transform().worldVersion(), settled);
}

// Keeping d across loads puts it in a scene walked before the active one, hence d first, then a,
// c, e and the later f. Ranks need only rise strictly along the walk; their values are left open.
TEST(Scene, WalkRanksFollowTheWalkThroughDestroysAndMoves) {
  BareEngine e;
  std::vector<Handle<GameObject>> made;
  for (const char* name : {"a", "b", "c", "d", "e"}) made.emplace_back(e.scene().createObject(name));
  e.scene().destroy(*made[1]);
  e.frames(1);  // closes the gap b leaves
  e.scenes.keepAcrossLoads(*made[3]);
  e.scene().createObject("f");
  std::vector<std::string> walk;
  std::vector<uint64_t> ranks;
  e.scenes.forEachScene([&](Scene& s) {
    s.forEachObject([&](GameObject& o) {
      walk.push_back(o.name());
      ranks.push_back(e.scenes.walkRank(o));
    });
  });
  EXPECT_EQ(walk, (std::vector<std::string>{"d", "a", "c", "e", "f"}));
  for (size_t i = 1; i < ranks.size(); ++i) EXPECT_LT(ranks[i - 1], ranks[i]) << walk[i];
}

TEST(Scene, ADestroyQueuedThroughAnotherSceneRemovesTheObject) {
  BareEngine e;
  std::vector<std::string> log;
  GameObject& kept = e.scene().createObject("kept");
  kept.addComponent<Recorder>(&log, "kept");
  e.scenes.keepAcrossLoads(kept);
  Handle<GameObject> handle(kept);
  // The object has already moved to another scene, yet its destroy is queued on the one it left.
  e.scene().destroy(kept);
  e.frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(e.scenes.find("kept", true), nullptr);
  EXPECT_EQ(log.back(), "kept:destroy");
}

// Names arrive in the order of attaching, whichever of the manager's scenes holds the object. No
// frame is run, so loadSceneNow must build its scene within the call.
TEST(SceneManager, AttachedListenersHearEveryComponentOfTheLoadedScenes) {
  BareEngine e;
  std::vector<std::string> heard;
  e.scenes.onComponentAttached([&](Component& c) { heard.push_back(c.gameObject().name()); });
  e.scenes.registerScene("Built", [](Scene& s) { s.createObject("built").addComponent<Sibling>(); });
  e.scenes.persistentScene().createObject("kept").addComponent<Sibling>();
  e.scene().createObject("added").addComponent<Sibling>();
  e.scenes.loadSceneNow("Built");
  Scene loose("Loose", e.services);  // of no manager: nobody hears it
  loose.createObject("loose").addComponent<Sibling>();
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "added", "built"}));
}
