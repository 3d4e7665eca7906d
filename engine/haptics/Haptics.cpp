#include "engine/haptics/Haptics.h"

#include <SDL.h>

namespace engine {

namespace {

struct Rumble {
  Uint16 low, high;
  Uint32 ms;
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
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

void ControllerHaptics::play(HapticType type) {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  auto* pad = static_cast<SDL_GameController*>(controller_);
  if (pad && !SDL_GameControllerGetAttached(pad)) {
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
  controller_ = pad;
  if (!pad) return;
  Rumble r = rumbleFor(type);
  SDL_GameControllerRumble(pad, r.low, r.high, r.ms);
}

}  // namespace engine
