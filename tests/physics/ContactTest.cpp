/*
 * Runs a physics world frame by frame and compares the contact callbacks it makes with exact lists
 * of text lines. A test places objects, runs some frames, moves or changes something and runs
 * more, while ContactLog components append to one shared Log, so order across objects is usually
 * checked as well. The expected lists hold one rule throughout: trigger contacts that end by
 * moving apart or shrinking give exits, but those that end because an object or its collider is
 * removed or switched off give none.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::testing;

namespace {

using Log = std::vector<std::string>;

enum class Kind { Static, Kinematic, Continuous, Dynamic };

// Static is the kind that matches none of the conditions and so gets no Rigidbody2D. Continuous is
// a kinematic body with the second constructor argument set.
GameObject& body(PhysicsEngine& e, const std::string& name, Vec2 at, Kind kind, bool trigger, Log* log) {
  GameObject& go = e.object(name, at);
  if (kind == Kind::Kinematic) go.addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  if (kind == Kind::Continuous) go.addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic, true);
  if (kind == Kind::Dynamic) go.addComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
  go.addComponent<CircleCollider2D>(0.5f).isTrigger = trigger;
  go.addComponent<ContactLog>(log);
  return go;
}

// Hands the enter event to a function chosen by the test. Set onEnter before the first contact,
// since calling an empty std::function throws.
struct Act : Behaviour {
  std::function<void(GameObject& self, GameObject& other)> onEnter;
  void onTriggerEnter2D(GameObject& other) override { onEnter(gameObject(), other); }
};

// Object a is created first, so its line comes first in each pair of lines.
const Log kTriggerPair{"a>enter:b", "b>enter:a", "a>exit:b", "b>exit:a"};
// No exit lines here, because ContactLog overrides only the enter callback for solid contacts.
const Log kSolidPair{"a>hit:b", "b>hit:a"};

}  // namespace

TEST(Contacts, PairsTouchUnlessBothStaticAndEnterAndExitOnce) {
  struct Case {
    Kind a, b;
    // Applies to a alone; b is solid in each case. One trigger of the two is enough for both to
    // get trigger events.
    bool trigger;
    Log want;
  } cases[] = {
      {Kind::Static, Kind::Static, true, {}},
      {Kind::Static, Kind::Kinematic, true, kTriggerPair},
      {Kind::Kinematic, Kind::Kinematic, true, kTriggerPair},
      {Kind::Static, Kind::Continuous, true, kTriggerPair},
      {Kind::Continuous, Kind::Continuous, true, kTriggerPair},
      {Kind::Kinematic, Kind::Continuous, true, kTriggerPair},
      {Kind::Static, Kind::Dynamic, true, kTriggerPair},
      {Kind::Static, Kind::Static, false, {}},
      {Kind::Static, Kind::Kinematic, false, kSolidPair},
      {Kind::Static, Kind::Continuous, false, kSolidPair},
      {Kind::Static, Kind::Dynamic, false, kSolidPair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kinds " + std::to_string(int(c.a)) + "/" + std::to_string(int(c.b)) +
                 (c.trigger ? " trigger" : " solid"));
    PhysicsEngine e;
    Log log;
    body(e, "a", {0, 0}, c.a, c.trigger, &log);
    // Both radii are 0.5, so the circles touch within a distance of 1: they are apart at 3 and
    // overlap at 0.3.
    GameObject& b = body(e, "b", {3, 0}, c.b, false, &log);
    e.frames(3);
    b.transform().setPosition({0.3f, 0, 0});  // resting in a for a while
    // An enter repeated while the two rest together would show up as extra lines.
    e.frames(10);
    b.transform().setPosition({3, 0, 0});
    e.frames(3);
    EXPECT_EQ(log, c.want);
  }
}

TEST(Contacts, LayerMatrixKeepsClocksAndPickupsApartButBothMeetTheBullet) {
  PhysicsEngine e;
  layers::meetOnlyThrough(e.physics, layers::Bullet, {layers::Clock, layers::Pickup});
  EXPECT_FALSE(e.physics.layersCollide(layers::Clock, layers::Pickup));
  EXPECT_FALSE(e.physics.layersCollide(layers::Clock, layers::Clock));
  EXPECT_TRUE(e.physics.layersCollide(layers::Clock, layers::Bullet));
  EXPECT_TRUE(e.physics.layersCollide(layers::Default, layers::Clock));
  Log log;
  {
    std::vector<std::string> lines;
    // Declared after lines, which it writes to by reference, so it is gone before lines is.
    ScopedLogSink sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    e.physics.setLayerCollision(layers::Clock, 32, true);
    EXPECT_EQ(lines.size(), 1u);
  }
  // The two overlap from the start, 0.2 apart with radii that add up to 0.6, so a line naming both
  // would mean that the layer matrix was ignored.
  for (auto [name, layer, x] : {std::tuple{"clock", layers::Clock, 1.0f}, {"star", layers::Pickup, 1.2f}}) {
    GameObject& go = e.trigger(name, {x, 0}, 0.3f, layer);
    go.addComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);  // not static-static: only layers part them
    go.addComponent<ContactLog>(&log);
  }
  // With its radius of 0.1 the bullet touches the clock from x = 0.6 to 1.4 and the star from 0.8
  // to 1.6. That gives the order below: both enters, then the clock's exit before the star's.
  bullet(e, {0, 0}, {1, 0}, &log);
  e.frames(30);
  EXPECT_EQ(log, (Log{"clock>enter:bullet", "bullet>enter:clock", "star>enter:bullet", "bullet>enter:star",
                      "clock>exit:bullet", "bullet>exit:clock", "star>exit:bullet", "bullet>exit:star"}));
}

TEST(Contacts, CollidersFollowTheirParentsAndTheirOwnSizeAndOffset) {
  PhysicsEngine e;
  Log log;
  GameObject& holder = e.object("holder", {4, 0});
  GameObject& clock = e.scene().createObject("clock", &holder.transform());
  auto& circle = clock.addComponent<CircleCollider2D>(0.5f);
  circle.isTrigger = true;
  clock.addComponent<ContactLog>(&log);
  // Stands still at the origin and keeps no log, so only the clock's lines are expected.
  bullet(e, {0, 0}, {0, 0}, nullptr);
  e.frames(2);
  holder.transform().setPosition({0.3f, 0, 0});  // only the parent moves
  e.frames(2);
  // The centres are 0.3 apart and the radii now add up to 0.2.
  circle.radius = 0.1f;  // shrinks off the bullet
  e.frames(2);
  circle.offset = {-0.3f, 0};  // and comes back by its offset
  e.frames(2);
  // The offset becomes -0.03, which puts the centre at 0.27. That is beyond even the unscaled
  // reach of 0.2, so the contact ends.
  holder.transform().setLocalScale({0.1f, 0.1f, 1});  // the offset shrinks with the parent
  e.frames(2);
  EXPECT_EQ(log, (Log{"clock>enter:bullet", "clock>exit:bullet", "clock>enter:bullet", "clock>exit:bullet"}));
}

TEST(Contacts, ObjectsSpawnedAndRemovedEveryFrameEachEnterAndExitOnce) {
  // Darts fly through a sensor one after another while older ones are destroyed behind it
  // or switched off inside it, as launchers make them.
  struct Dart : Behaviour {
    int age = 0;
    void update() override {
      // After n updates a dart is at -1.4 + 0.25 n, and it touches the sensor within 0.6 of the
      // origin. It is inside from n = 4 (-0.4), still inside at n = 6 (0.1), and well past at n =
      // 12 (1.6), where it is destroyed.
      transform().translate({0.25f, 0, 0});
      if (++age == 12) scene().destroy(gameObject());
      if (age == 6 && gameObject().name() == "dart3") gameObject().setActive(false);  // inside: ends silently
    }
  };
  PhysicsEngine e;
  Log log;
  e.trigger("sensor", {0, 0}, 0.5f).addComponent<ContactLog>(&log);
  // A new dart every 2 frames with a life of 12 updates means that several are in flight together.
  for (int i = 0; i < 8; ++i) {
    GameObject& dart = body(e, "dart" + std::to_string(i), {-1.4f, 0}, Kind::Kinematic, false, &log);
    dart.getComponent<CircleCollider2D>()->radius = 0.1f;
    dart.addComponent<Dart>();
    e.frames(2, 0.02f);
  }
  // Enough for the last dart, which has had 2 frames, to reach its twelfth update.
  e.frames(12, 0.02f);
  // Darts overlap in time: each one's own events, in order.
  for (int i = 0; i < 8; ++i) {
    std::string d = "dart" + std::to_string(i);
    Log mine, want{"sensor>enter:" + d, d + ">enter:sensor"};
    // dart3 is switched off inside the sensor, so its enters have no matching exits.
    if (i != 3) want.insert(want.end(), {"sensor>exit:" + d, d + ">exit:sensor"});
    for (const std::string& line : log)
      if (line.starts_with(d + ">") || line.ends_with(":" + d)) mine.push_back(line);
    EXPECT_EQ(mine, want) << d;
  }
  // Only the sensor's collider counts: seven darts were destroyed, and dart3's is inactive.
  EXPECT_EQ(e.physics.colliderCount(), 1u);
}

TEST(Contacts, SimultaneousContactsFollowCreationOrderOlderObjectFirst) {
  PhysicsEngine e;
  Log log;
  // The names are out of alphabetical order on purpose of the check: sorting by name would put o
  // before p and fail.
  for (const char* name : {"p", "o", "q"}) e.trigger(name, {0, 0}, 0.4f).addComponent<ContactLog>(&log);
  GameObject& b = bullet(e, {5, 0}, {0, 0}, &log);
  // Lets the world run with the bullet apart first, so that all three contacts begin in the same
  // later frame.
  e.frames(2);
  b.transform().setPosition({0, 0, 0});
  e.frames(1);
  EXPECT_EQ(log, (Log{"p>enter:bullet", "bullet>enter:p", "o>enter:bullet", "bullet>enter:o", "q>enter:bullet",
                      "bullet>enter:q"}));
}

TEST(Contacts, ObjectGoneInAnEarlierHandlerHearsNothingMore) {
  const std::pair<const char*, std::function<void(GameObject&)>> actions[] = {
      {"destroy", [](GameObject& o) { o.scene().destroy(o); }},
      {"destroy now", [](GameObject& o) { o.scene().destroyImmediate(o); }},
      {"deactivate", [](GameObject& o) { o.setActive(false); }},
      {"disable collider", [](GameObject& o) { o.getComponent<Collider2D>()->setEnabled(false); }},
  };
  for (auto& [what, action] : actions) {
    SCOPED_TRACE(what);
    PhysicsEngine e;
    Log log;
    GameObject& first = e.trigger("first", {0, 0}, 0.4f);
    first.addComponent<ContactLog>(&log);
    // first is older than second, so its contact is reported first. Its handler then puts the
    // bullet out of action, after which neither the bullet's own enter nor any line about second
    // may follow. The capture renames action, a structured binding, and refers to the array that
    // outlives the engine.
    first.addComponent<Act>().onEnter = [&act = action](GameObject&, GameObject& other) { act(other); };
    e.trigger("second", {0, 0}, 0.4f).addComponent<ContactLog>(&log);
    GameObject& b = bullet(e, {5, 0}, {0, 0}, &log);
    e.frames(2);
    b.transform().setPosition({0, 0, 0});
    e.frames(5);
    EXPECT_EQ(log, (Log{"first>enter:bullet"})) << "no exits either: the bullet ended silently";
  }
}

TEST(Contacts, DestroyingATouchedObjectEndsItsContactsSilently) {
  PhysicsEngine e;
  Log log;
  GameObject& clock = e.trigger("clock", {0, 0}, 0.5f);
  clock.addComponent<ContactLog>(&log);
  bullet(e, {0, 0}, {0, 0}, &log);
  e.frames(2);
  // Destroyed while touching: the log must stay at the two enter lines.
  e.scene().destroy(clock);
  e.frames(3);
  EXPECT_EQ(log, (Log{"clock>enter:bullet", "bullet>enter:clock"}));
  EXPECT_EQ(e.physics.colliderCount(), 1u);
}

TEST(Contacts, ScaleFromZeroIsSafeAndResizingKeepsTheContact) {
  PhysicsEngine e;
  Log log;
  GameObject& clock = e.trigger("clock", {0, 0}, 0.5f);
  clock.addComponent<ContactLog>(&log);
  clock.transform().setLocalScale({0, 0, 1});
  // Has no log of its own, but the bullet's would name it if a box of no width made contact.
  GameObject& flat = e.object("flat", {0, 0});
  flat.addComponent<BoxCollider2D>(Vec2{1, 1}).isTrigger = true;
  flat.transform().setLocalScale({0, 1, 1});
  bullet(e, {0.2f, 0}, {0, 0}, &log);
  e.frames(3);
  EXPECT_TRUE(log.empty());
  // The scaled radii are 0.25, 0.275, 0.25 and 0.15. With the bullet's 0.1 even the smallest
  // reaches 0.25, more than the 0.2 between the centres, so one enter must cover all four sizes.
  for (float s : {0.5f, 0.55f, 0.5f, 0.3f}) {  // scale in, bounce, shrink: still touching
    clock.transform().setLocalScale({s, s, 1});
    e.frames(1);
  }
  // Unlike a destroyed object, one shrunk to nothing does give exits.
  clock.transform().setLocalScale({0, 0, 1});
  e.frames(2);
  EXPECT_EQ(log, (Log{"clock>enter:bullet", "bullet>enter:clock", "clock>exit:bullet", "bullet>exit:clock"}));
}

TEST(Contacts, BadTransformsAreLoggedOnceAndSkipped) {
  PhysicsEngine e;
  std::vector<std::string> lines;
  ScopedLogSink sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  // Has two faults, a bad position and layer 40. The layer is reported only after the position is
  // mended, so the count of lines goes from 1 to 2.
  GameObject& lost = e.trigger("lost", {0, 0}, 0.5f, 40);
  lost.transform().setPosition({std::nanf(""), 0, 0});
  GameObject& mirrored = e.trigger("mirrored", {0, 0}, 0.5f);
  // A negative scale is not a fault: the mirrored circle must still meet the bullet and add no log
  // line.
  mirrored.transform().setLocalScale({-1, 1, 1});
  Log log;
  mirrored.addComponent<ContactLog>(&log);
  bullet(e, {0, 0}, {0, 0}, nullptr);
  e.frames(5);
  EXPECT_EQ(lines.size(), 1u) << "the NaN position, once";
  lost.transform().setPosition({0, 0, 0});
  e.frames(2);
  EXPECT_EQ(lines.size(), 2u) << "then its layer 40, once";
  EXPECT_EQ(log, (Log{"mirrored>enter:bullet"}));
}

TEST(Contacts, DynamicBodiesAreSimulatedAndWrittenBack) {
  PhysicsEngine e;
  Log log;
  e.wall("floor", {0, 0}).addComponent<ContactLog>(&log);
  GameObject& ball = e.object("ball", {0, 1});
  ball.addComponent<Rigidbody2D>().gravityScale = 1;
  ball.addComponent<CircleCollider2D>(0.1f);
  auto& ballLog = ball.addComponent<ContactLog>(&log);
  e.frames(90);
  EXPECT_EQ(log, (Log{"floor>hit:ball", "ball>hit:floor"}));
  ASSERT_EQ(ballLog.hits.size(), 1u);
  // In the ball's own record the normal points up, from the floor towards the ball.
  EXPECT_NEAR(ballLog.hits[0].normal.y, 1, 1e-3f);
  // The floor is 0.3 high and centred on 0, so its top is at 0.15; the ball's radius of 0.1 puts
  // its centre at 0.25.
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f) << "resting on the floor's top";
  EXPECT_NEAR(ball.getComponent<Rigidbody2D>()->velocity.y, 0, 0.05f);
}
