/*
 * Keeps two lists: release queues into one, and input makes it the frame's list, dropping what the
 * last frame left.
 */
#include "engine/input/DeviceKeys.h"

#include <algorithm>

namespace engine {

bool DeviceKeys::wasReleased(std::string_view key) const {
  return std::find(current_.begin(), current_.end(), key) != current_.end();
}

void DeviceKeys::consume(std::string_view key) {
  std::erase_if(current_, [&](const std::string& k) { return k == key; });
}

void DeviceKeys::input() {
  current_ = std::move(pending_);
  pending_.clear();
}

}  // namespace engine
