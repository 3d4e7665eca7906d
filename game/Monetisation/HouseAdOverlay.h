#pragma once
// The house ads' screen: a full-screen poster of our own with a countdown and, once the
// ad may be closed, a close button ("btnAdClose"). A rewarded video shows how long is
// left to earn the reward; its close button is there from the start and reads "Skip"
// until the reward is earned.

#include <optional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class HouseAds;
class Image;
class Text;
}  // namespace engine

namespace game {

class HouseAdOverlay : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 920;

  // `ads` must outlive the object.
  static void Build(engine::GameObject& root, engine::HouseAds& ads);

  void update() override;

 private:
  engine::HouseAds* ads_ = nullptr;
  engine::Handle<engine::GameObject> view_;
  engine::Handle<engine::Image> poster_, progress_;
  engine::Handle<engine::GameObject> progressBar_;
  engine::Handle<engine::Text> headline_, countdown_, closeLabel_;
  engine::Handle<engine::Button> close_;
};

}  // namespace game
