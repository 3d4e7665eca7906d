#pragma once
// A looping animation of an Image: shows `frames` (sprite paths) one after the other,
// `frameTime` seconds each, in game time unless useRealTime. Switching the behaviour off
// holds the frame it shows; restart() goes back to the first.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ImageFlipbook final : public Behaviour {
 public:
  std::vector<std::string> frames;
  float frameTime = 0.25f;
  bool useRealTime = false;

  void restart();
  int currentFrame() const { return frame_; }

  void awake() override;
  void update() override;

 private:
  void show();

  int frame_ = 0;
  float elapsed_ = 0;
};

}  // namespace engine
