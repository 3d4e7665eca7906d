/*
 * Rumbles a game controller whose handle the caller keeps: rumble() reuses it while it is
 * attached, otherwise opens another and writes that back.
 */
#include <SDL.h>

#include "engine/sdl/SdlEntries.h"

namespace engine::sdl {

void rumble(void** controller, uint16_t low, uint16_t high, uint32_t ms) {
  // Only where the window started the controllers.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  auto* pad = static_cast<SDL_GameController*>(*controller);
  // An unplugged pad is closed before the search, so its handle is not lost when the slot is
  // overwritten.
  if (pad && !SDL_GameControllerGetAttached(pad)) {
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
  *controller = pad;
  if (pad) SDL_GameControllerRumble(pad, low, high, ms);
}

void closeController(void* controller) {
  if (controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

}  // namespace engine::sdl
