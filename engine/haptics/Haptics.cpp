#include "engine/haptics/Haptics.h"

#include <cstdint>

#include "engine/backends/SdlBackend.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

namespace {

struct Rumble {
  uint16_t low, high;
  uint32_t ms;
};

// Strong and long for a failure, a light tick for a selection: felt apart without looking.
Rumble rumbleFor(HapticType type) {
  switch (type) {
    case HapticType::Selection: return {0x1800, 0x3000, 30};
    case HapticType::Light: return {0x2000, 0x4000, 40};
    case HapticType::Medium: return {0x5000, 0x7000, 60};
    case HapticType::Heavy: return {0xa000, 0xc000, 90};
    case HapticType::Success: return {0x3000, 0x9000, 120};
    case HapticType::Warning: return {0x7000, 0x7000, 160};
    case HapticType::Failure: return {0xc000, 0xa000, 260};
  }
  return {0, 0, 0};
}

}  // namespace

ControllerHaptics::~ControllerHaptics() {
  if (!controller_) return;
  if (auto close = reinterpret_cast<CloseControllerEntry>(sdlBackendEntry(kCloseControllerEntry))) close(controller_);
}

void ControllerHaptics::play(HapticType type) {
  // Controllers come with the window: without it there is nothing to rumble, and nothing
  // to load for it.
  if (!sdlBackendOpen()) return;
  auto rumble = reinterpret_cast<RumbleEntry>(sdlBackendEntry(kRumbleEntry));
  if (!rumble) return;
  Rumble r = rumbleFor(type);
  rumble(&controller_, r.low, r.high, r.ms);
}

}  // namespace engine
