#pragma once
// Private to the desktop backend (engine/sdl). Art by resource path: PNGs are loaded once; SVGs keep their
// source and are rasterised again at the size they are drawn, in steps of about a fifth,
// so a sprite is never scaled up and rarely more than 19 % down.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceStore.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::filesystem::path root);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  TextureRef get(std::string_view resourcePath);
  Vec2 naturalSize(TextureRef ref) const;
  // The texture to draw `ref` at about this many pixels (the larger of the two fits).
  SDL_Texture* raster(TextureRef ref, float pixelWidth, float pixelHeight);
  int rasterCount() const { return rasterCount_; }
  // A streaming RGBA8 texture the caller fills; none when it cannot be made.
  TextureRef createPixels(int width, int height);
  bool setPixels(TextureRef ref, const uint8_t* rgba, int stride);

 private:
  struct Entry {
    std::string svg;      // empty for bitmaps
    bool pixels = false;  // a streaming texture filled by setPixels
    Vec2 natural;
    std::vector<std::pair<int, SDL_Texture*>> rasters;  // by height, ascending
    // Large art drawn at one size for a few frames running gets a raster of exactly that
    // size: the software renderer copies 1:1 several times faster than it scales. At most
    // kExactRasters are kept, the oldest replaced.
    std::vector<std::pair<int, SDL_Texture*>> exact;
    int steadyHeight = 0, steadyCount = 0;
  };
  SDL_Texture* rasterise(Entry& entry, int height);
  SDL_Texture* rasteriseExact(Entry& entry, int height);
  SDL_Texture* makeRaster(const Entry& entry, int height);
  bool load(Entry& entry, const std::filesystem::path& file);

  SDL_Renderer* renderer_;
  ResourceStore store_;
  std::vector<Entry> entries_;
  std::map<std::string, uint32_t, std::less<>> byPath_;  // 0 remembers a failure
  int rasterCount_ = 0;
};

}  // namespace engine
