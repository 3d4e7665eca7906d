#pragma once
// Controller rumble as the desktop backend module provides it (engine/backends/SdlBackend.h).

#include <cstdint>

namespace engine {

// Rumbles the game controller in *controller, opening the first one first (again after it
// was unplugged) and keeping it there; nothing without one.
inline constexpr const char* kRumbleEntry = "rumble";
using RumbleEntry = void (*)(void** controller, uint16_t low, uint16_t high, uint32_t ms);
inline constexpr const char* kCloseControllerEntry = "closeController";
using CloseControllerEntry = void (*)(void* controller);

}  // namespace engine
