// What the desktop's lock file and the browser's Web Lock share: one owner at a time, and
// the lock goes with its owner.

#include <utility>

#include "engine/storage/InstanceLock.h"

namespace engine {

InstanceLock::~InstanceLock() { release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), reason_(std::move(other.reason_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
    reason_ = std::move(other.reason_);
  }
  return *this;
}

}  // namespace engine
