/*
 * Declares the plain functions through which callers reach the SDL code without needing SDL's own
 * types.
 */
#pragma once
// The module's entries, each of the type its layer declares for it (see Entry.cpp).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/render/RendererBackend.h"

namespace engine::sdl {

// A null window asks for an off-screen renderer of width by height; with a window, those two
// arguments are ignored.
Renderer::Impl* createRenderer(const WindowOptions* window, int width, int height,
                               const std::filesystem::path& resourceRoot, std::string* error);
bool readPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error);
bool writePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height, int stride,
              std::string* error);
AudioDevice* openAudio(int channels, int frequency);
// controller is the address of the caller's slot, where the open pad is kept between calls.
void rumble(void** controller, uint16_t low, uint16_t high, uint32_t ms);
void closeController(void* controller);

}  // namespace engine::sdl
