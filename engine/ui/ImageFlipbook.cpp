/*
 * Steps through the frame list by elapsed time and hands the current path to the Image on the same
 * object.
 */
#include "engine/ui/ImageFlipbook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace engine {

void ImageFlipbook::awake() { show(); }

void ImageFlipbook::restart() {
  frame_ = 0;
  elapsed_ = 0;
  show();
}

void ImageFlipbook::show() {
  if (frames.empty()) return;
  if (auto* image = getComponent<Image>(); image && image->sprite() != frames[frame_]) image->setSprite(frames[frame_]);
}

void ImageFlipbook::update() {
  if (frames.size() < 2 || frameTime <= 0) return;
  const Time& time = *services().time;
  elapsed_ += useRealTime ? time.unscaledDeltaTime() : time.deltaTime();
  if (elapsed_ < frameTime) return;
  // A long frame can skip pictures: 0.6 s at 0.25 s each is 2 steps, and the 0.1 s left counts
  // towards the next.
  int steps = static_cast<int>(elapsed_ / frameTime);
  elapsed_ -= steps * frameTime;
  frame_ = static_cast<int>((frame_ + steps) % static_cast<int>(frames.size()));
  show();
}

}  // namespace engine
