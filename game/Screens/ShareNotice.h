#pragma once
// A line at the bottom of the window saying where a screenshot went; it shows for a few
// seconds of real time after each capture or share and takes no presses.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class ScreenshotShare;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ShareNotice : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 900;
  static constexpr float kSeconds = 4;

  // `share` must outlive the object.
  static void Build(engine::GameObject& root, engine::ScreenshotShare& share);

  void update() override;

 private:
  engine::ScreenshotShare* share_ = nullptr;
  engine::Handle<engine::GameObject> view_;
  engine::Handle<engine::Text> text_;
  uint64_t shownSerial_ = 0;
  double hideAt_ = 0;
};

}  // namespace game
