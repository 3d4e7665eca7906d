/*
 * Checks which colliders a point query finds and in what order, and how a collider's world shape
 * follows its transform and its parent's. Both tests move objects and then query at once, with no
 * frame run in between. So the expected values hold only if queries see transform changes straight
 * away.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::testing;

TEST(PointQuery, TopmostFirstByZThenNewestAndTriggersCount) {
  PhysicsEngine e;
  GameObject& old = e.object("old", {0, 0});
  old.addComponent<BoxCollider2D>(Vec2{2, 2});
  GameObject& front = e.trigger("front", {0.2f, 0}, 0.5f);
  // A lower z sorts first, so front at z -1 comes before both objects at z 0.
  front.transform().setPosition({0.2f, 0, -1});
  GameObject& newer = e.trigger("newer", {0, 0.2f}, 0.5f);
  GameObject& off = e.trigger("off", {0, 0}, 0.5f);
  off.getComponent<Collider2D>()->setEnabled(false);
  e.trigger("far", {3, 3}, 0.5f);

  std::vector<Collider2D*> hits;
  e.physics.overlapPoint({0.1f, 0.1f}, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0]->gameObject(), &front);
  EXPECT_EQ(&hits[1]->gameObject(), &newer);
  EXPECT_EQ(&hits[2]->gameObject(), &old);
  // Emptied so that the size check below counts this query's hits alone.
  hits.clear();
  e.physics.overlapPoint({0.9f, -0.9f}, hits);  // the box's corner only
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0]->gameObject(), &old);
}

TEST(ColliderShape, FollowsParentScaleRotationAndOffset) {
  PhysicsEngine e;
  GameObject& parent = e.object("parent", {1, 0});
  parent.transform().setLocalScale({2, 2, 1});
  GameObject& child = e.scene().createObject("child", &parent.transform());
  child.transform().setLocalRotation(Quat::fromZ(90));
  // Half size (1, 0.15) doubles to (2, 0.3) and turns to (0.3, 2). The offset 0.5 turns onto y,
  // doubles to 1 and is added to the parent's (1, 0), so the centre is (1, 1).
  auto& box = child.addComponent<BoxCollider2D>(Vec2{2, 0.3f}, Vec2{0.5f, 0});
  // Local x runs along world y; everything doubles.
  Bounds b = box.bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-4f);
  EXPECT_NEAR(b.center.y, 1, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.3f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);
  EXPECT_TRUE(box.overlapPoint({1.25f, 2.9f}));
  EXPECT_FALSE(box.overlapPoint({1.35f, 1}));

  auto& circle = child.addComponent<CircleCollider2D>(0.5f);
  child.transform().setLocalScale({0.5f, -3, 1});  // a circle takes the largest axis
  // 0.5 radius * 3 (the sign is dropped) * 2 from the parent = 3.
  EXPECT_NEAR(circle.bounds().extents.x, 3, 1e-4f);
  child.transform().setLocalScale({0, 0, 1});
  EXPECT_EQ(circle.bounds().extents, Vec3{});
  // (1, 0) is the circle's own centre, yet a circle of zero size contains nothing.
  EXPECT_FALSE(circle.overlapPoint({1, 0}));
}
