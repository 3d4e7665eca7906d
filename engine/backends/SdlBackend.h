#pragma once
// The desktop backend: everything that needs SDL (the window and its events, drawing and
// images, sound, controller rumble, the clipboard) lives in one module,
// libvantorix-sdl.so beside the program, opened on the first call that needs it. Builds
// with VX_STATIC_BACKENDS link it into the program instead.
//
// Each layer declares the entries it asks for (their names and function types) in its own
// header that the module implements; this layer only finds them.

#include <string>

namespace engine {

// The module's entry of that name, or null when the module cannot be opened or has no such
// entry; then *error, when given, says which file and why, for the caller's one line.
void* sdlBackendEntry(const char* name, std::string* error = nullptr);

// Whether the module is open already; never opens it.
bool sdlBackendOpen();

}  // namespace engine
