/*
 * Checks what RenderSystem lists for drawing and in which order, how it advances particle systems,
 * and when it leaves out a frame. The listing tests need no renderer: they build a scene and
 * compare object names from drawOrder, which asks the system for its list anew on each call. The
 * particle tests also run headless and count live particles. The frame-skipping test alone has a
 * renderer and reads its pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

using testing::RenderWorld;

// An item without a sprite is taken to hold a particle system. The casts give both branches the
// common base type, which the conditional needs, and through it the object's name.
std::vector<std::string> drawOrder(RenderSystem& system) {
  std::vector<std::string> names;
  for (const auto& item : system.collect()) {
    const Component* c =
        item.sprite ? static_cast<const Component*>(item.sprite) : static_cast<const Component*>(item.particles);
    names.push_back(c->gameObject().name());
  }
  return names;
}

TEST(RenderSystem, SortsByLayerThenOrderThenCreation) {
  RenderWorld w;
  struct Entry {
    const char* name;
    SortingLayer layer;
    int order;
  } entries[] = {
      {"fgA", SortingLayer::Foreground, 0},  {"bg", SortingLayer::Background, 5}, {"def2", SortingLayer::Default, 2},
      {"defA", SortingLayer::Default, 0},    {"ui", SortingLayer::WorldUI, -9},   {"defB", SortingLayer::Default, 0},
      {"defNeg", SortingLayer::Default, -1},
  };
  // The entries are created out of order. bg with order 5 must still come first and ui with -9
  // last, as the layer outweighs the order; defA and defB differ only in creation.
  for (const Entry& e : entries) {
    auto& go = w.scene().createObject(e.name);
    go.addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1}, e.layer, e.order);
  }
  // A particle system sorts with the sprites by its own settings.
  auto& fx = w.scene().createObject("fx");
  ParticleSettings s;
  s.sortingLayer = SortingLayer::Default;
  s.orderInLayer = 1;
  // A system without particles is not listed, so one is emitted. Its order 1 places it between
  // defB at 0 and def2 at 2.
  fx.addComponent<ParticleSystem>(s).emit(1);

  EXPECT_EQ(drawOrder(*w.system),
            (std::vector<std::string>{"bg", "defNeg", "defA", "defB", "fx", "def2", "fgA", "ui"}));
}

TEST(RenderSystem, SkipsWhatIsNotShown) {
  RenderWorld w;
  auto& parent = w.scene().createObject("parent");
  auto& child = w.scene().createObject("childOfInactive", &parent.transform());
  child.addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  // The child stays active itself; it must vanish because its parent is inactive.
  parent.setActive(false);
  w.scene().createObject("hidden").addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1}).setVisible(false);
  w.scene().createObject("noArt").addComponent<SpriteRenderer>("", Vec2{1, 1});
  auto& clear = w.scene().createObject("transparent").addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  clear.setColor(Color::white().withAlpha(0));
  w.scene().createObject("idleFx").addComponent<ParticleSystem>();  // no particles yet
  // One sprite that does show, so a list that is empty for some other reason cannot pass.
  w.scene().createObject("shown").addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});

  EXPECT_EQ(drawOrder(*w.system), (std::vector<std::string>{"shown"}));
}

// The draw list follows the scene as it changes: a sprite added to an older object takes
// that object's place among equals, and sprites of objects destroyed or in a scene that
// went are dropped.
TEST(RenderSystem, TheDrawListFollowsComponentsAddedAndObjectsGone) {
  RenderWorld w;
  auto& first = w.scene().createObject("first");
  w.scene().createObject("second").addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  auto& third = w.scene().createObject("third");
  third.addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  first.addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  EXPECT_EQ(drawOrder(*w.system), (std::vector<std::string>{"first", "second", "third"}));

  // The list is read before and after the flush: the object must be missing as soon as it is
  // marked, and its removal must leave the others in place. third must not be used after the
  // flush.
  w.scene().destroy(third);
  EXPECT_EQ(drawOrder(*w.system), (std::vector<std::string>{"first", "second"})) << "marked for destroy";
  w.scene().flushDestroys(1);
  EXPECT_EQ(drawOrder(*w.system), (std::vector<std::string>{"first", "second"}));

  // Loading the scene again replaces it, so the references taken above end here and w.scene() has
  // to be asked anew.
  w.scenes.loadSceneNow("Test");
  w.scene().createObject("fresh").addComponent<SpriteRenderer>("Sprites/clock", Vec2{1, 1});
  EXPECT_EQ(drawOrder(*w.system), (std::vector<std::string>{"fresh"})) << "after a new load";
}

TEST(RenderSystem, HeadlessStillAdvancesParticles) {
  RenderWorld w;  // no renderer
  auto& fx = w.scene().createObject("impact");
  auto& ps = fx.addComponent<ParticleSystem>(particles::barrelImpact());
  ps.play();
  w.time.setTimeScale(1);
  // 120 steps are 2 s, which must outlast both the impact's emission and its longest-lived
  // particle.
  for (int i = 0; i < 120; ++i) w.system->advanceParticles(1.0f / 60);
  w.system->render();  // nothing to draw into; must not fail
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.particles().empty());
}

TEST(RenderSystem, ParticleSystemsAddedAnyTimeAdvanceUntilTheyGo) {
  RenderWorld w;
  ParticleSettings steady;
  steady.looping = true;
  // Ten a second gives 5 particles for each half-second step: early is there for two steps and has
  // 10, kept and late for one and have 5. The counts hold only while no particle dies within that
  // time.
  steady.emissionRate = 10;
  auto& early = w.scene().createObject("early").addComponent<ParticleSystem>(steady);
  w.system->advanceParticles(0.5f);
  // Lives in the persistent scene, so loading another scene below does not remove it.
  auto& kept = w.scenes.persistentScene().createObject("kept").addComponent<ParticleSystem>(steady);
  GameObject& spawned = w.scene().createObject("spawned");
  auto& late = spawned.addComponent<ParticleSystem>(steady);
  auto& off = w.scene().createObject("off").addComponent<ParticleSystem>(steady);
  off.gameObject().setActive(false);
  w.system->advanceParticles(0.5f);
  EXPECT_EQ(early.particles().size(), 10u);
  EXPECT_EQ(kept.particles().size(), 5u);
  EXPECT_EQ(late.particles().size(), 5u);
  EXPECT_TRUE(off.particles().empty());
  // One system goes by direct destruction, others with their scene. The next step must reach none
  // of them, while kept gains 5 more.
  w.scene().destroyImmediate(spawned);
  w.scenes.loadSceneNow("Test");  // the scene goes with its systems; the kept one stays
  w.system->advanceParticles(0.5f);
  EXPECT_EQ(kept.particles().size(), 10u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderSystem, AFrameThatLooksAsTheLastIsNotDrawnAgain) {
  testing::RenderWorld w(90, 160);
  ASSERT_TRUE(w.renderer);
  w.system->setSkipUnchangedFrames(true);
  GameObject& clock = w.sprite("Sprites/clock", {0, 0}, {1, 1});
  std::vector<uint8_t> px;
  int width = 0, height = 0;
  // Returns a copy, since px is overwritten by the next read and first has to survive it.
  auto shown = [&] {
    w.renderer->readPixels(px, width, height);
    return px;
  };
  // The first frame has nothing before it to match and is drawn; the next two are skipped, which
  // makes the count 2.
  w.system->render();
  const auto first = shown();
  w.system->render();
  w.system->render();
  EXPECT_EQ(w.system->framesSkipped(), 2) << "nothing changed";
  EXPECT_EQ(shown(), first) << "the screen keeps the last frame drawn";

  clock.transform().setLocalPosition({1, 0, 0});
  w.system->render();
  EXPECT_EQ(w.system->framesSkipped(), 2) << "a moved sprite is drawn";
  EXPECT_NE(shown(), first);

  // Nothing has changed since the last frame, so without the request this one would be skipped and
  // the count would be 3.
  w.system->requestDraw();
  w.system->render();
  EXPECT_EQ(w.system->framesSkipped(), 2) << "asked for";
  // New pixels in a pixel texture draw the frame even when every call is the same.
  TextureRef t = w.renderer->pixelTexture(2, 2);
  // Two by two pixels of four bytes are 16 bytes, with 8 to a row.
  std::vector<uint8_t> red(16, 255);
  w.renderer->setPixels(t, red.data(), 8);
  w.system->render();
  EXPECT_EQ(w.system->framesSkipped(), 2);
  // The new pixels force one frame only; the next unchanged one is skipped again.
  w.system->render();
  EXPECT_EQ(w.system->framesSkipped(), 3);
}

}  // namespace
}  // namespace engine
