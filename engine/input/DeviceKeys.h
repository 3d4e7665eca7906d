#pragma once
// The device's keys as the game tests them once per frame: a key released before a frame
// reads as released during that whole frame, then not. On the desktop Escape and
// Backspace are "back"; scripted runs send `key` input lines.

#include <string>
#include <string_view>
#include <vector>

#include "engine/time/FrameSystem.h"

namespace engine {

class DeviceKeys final : public FrameSystem {
 public:
  // Queued; seen from the next frame's input phase on.
  void release(std::string key) { pending_.push_back(std::move(key)); }
  bool wasReleased(std::string_view key) const;
  // Marks the key as handled for this frame, so one release acts once.
  void consume(std::string_view key);

  void input() override;

 private:
  std::vector<std::string> pending_, current_;
};

}  // namespace engine
