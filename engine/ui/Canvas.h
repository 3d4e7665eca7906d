#pragma once
// The root of a UI tree. Its rect is the whole reference canvas (1080 x 1920 unless set
// otherwise); its tree is laid out, drawn and hit-tested by the UI system, canvases with a
// higher sorting order on top. Children draw after, and so over, their parent; later
// siblings over earlier ones. A Canvas inside another canvas's tree starts a tree of its own.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas final : public Behaviour {
 public:
  static constexpr Vec2 kReferenceSize{1080, 1920};

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void fitRoot();

  int sortingOrder_ = 0;
  Vec2 size_ = kReferenceSize;
};

}  // namespace engine
