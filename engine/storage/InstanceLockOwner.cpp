// What the desktop's lock file and the browser's Web Lock share: one owner at a time, the
// lock going with its owner, and the results' names.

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

const char* instanceLockResultName(InstanceLock::Result result) {
  switch (result) {
    case InstanceLock::Result::Acquired: return "Acquired";
    case InstanceLock::Result::HeldByOther: return "HeldByOther";
    case InstanceLock::Result::Unavailable: return "Unavailable";
  }
  return "Unavailable";
}

}  // namespace engine
