#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are
// derived on read by walking up the parents (hierarchies here are a few levels deep).

#include <cstdint>
#include <vector>

#include "engine/core/Quat.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
  }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    changed();
  }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
  }

  // Inline: most objects have no parent, and the physics and render passes read these for
  // every object.
  Vec3 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
  Quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
  // The product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vec3 lossyScale() const { return parent_ ? scaled(parent_->lossyScale(), localScale_) : localScale_; }
  void setPosition(Vec3 world) {
    if (parent_) return setPositionUnderParent(world);
    localPosition_ = world;
    changed();
  }
  void setRotation(Quat world);

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

  // Rotates by degrees about the object's own axes (self) or world axes.
  void rotate(Vec3 eulerDegrees, bool worldSpace = false);
  void translate(Vec3 delta, bool worldSpace = false);

  Transform* parent() const { return parent_; }
  // Reparents within the same scene. With keepWorld the world placement stays as it was.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  int siblingIndex() const;
  bool isChildOf(const Transform& ancestor) const;

  // Moves on every change that may move this transform in the world: its own, a parent's,
  // a new parent. Systems that keep world geometry between frames compare it instead of
  // recomputing every object.
  uint64_t worldVersion() const { return worldVersion_; }

 private:
  friend class GameObject;
  friend class Scene;
  void detachChild(Transform* child);
  void setPositionUnderParent(Vec3 world);
  void changed() {
    ++worldVersion_;
    if (!children_.empty()) childrenChanged();
  }
  void childrenChanged();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  uint64_t worldVersion_ = 0;
};

}  // namespace engine
