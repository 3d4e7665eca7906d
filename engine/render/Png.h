#pragma once
// PNG files as RGBA8 pixels, rows top to bottom, through the desktop backend module (which
// is loaded by the first call). False, with the reason in *error when given.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

bool readPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error = nullptr);
// `stride` is the bytes from one row to the next.
bool writePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height, int stride,
              std::string* error = nullptr);

}  // namespace engine
