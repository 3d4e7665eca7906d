#pragma once
// Private to the desktop backend (engine/sdl). DejaVu Sans at any pixel size, and white text textures cached
// by (text, weight, size, wrap) so a label drawn every frame is rendered once; the draw
// tints them. Entries unused for a few seconds are dropped.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine {

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // Null texture for empty text or when no font can be opened.
  Rendered render(std::string_view utf8, FontWeight weight, int pixelSize, int wrapPixels);
  Vec2 measure(std::string_view utf8, FontWeight weight, int pixelSize, int wrapPixels);
  void endFrame();

 private:
  struct Entry {
    std::string text;
    Rendered rendered;
    int64_t lastUsed = 0;
    FontWeight weight;
    int pixelSize, wrap;
  };
  TTF_Font* font(FontWeight weight, int pixelSize);
  Entry* lookup(std::string_view utf8, FontWeight weight, int pixelSize, int wrapPixels, uint64_t& key);

  SDL_Renderer* renderer_;
  bool ttfReady_ = false;
  bool fontMissingLogged_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Entry> entries_;
  std::unordered_map<uint64_t, Vec2> measures_;
  std::string scratch_;  // null-terminated copy for SDL_ttf, reused
  int64_t frame_ = 0;
};

}  // namespace engine
