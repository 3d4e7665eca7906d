/*
 * Turns UTF-8 text into textures through SDL_ttf and measures it, keeping both results for later
 * calls. render() and measure() clamp their arguments alike and hash them into the same kind of
 * key, then search separate maps before asking font() for a font. render() stamps its entry with
 * the frame counter that endFrame() advances, so ageing depends on endFrame() being called once a
 * frame.
 */
#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// About five seconds at 60 frames a second.
constexpr int64_t kEvictAfterFrames = 300;
constexpr size_t kMaxMeasures = 4096;

uint64_t hashText(std::string_view s, FontWeight weight, int px, int wrap) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (unsigned char c : s) mix(c);
  mix(static_cast<uint64_t>(weight) + 1);
  // Sizes go in as four bytes, low byte first: 300 is mixed as 0x2c, 0x01, 0, 0.
  for (int i = 0; i < 4; ++i) mix((static_cast<uint32_t>(px) >> (8 * i)) & 0xff);
  for (int i = 0; i < 4; ++i) mix((static_cast<uint32_t>(wrap) >> (8 * i)) & 0xff);
  return h;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  // When this fails, font() returns null for every request, so render() gives no texture and
  // measure() an estimated box.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) logError(std::string("render: text is off: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.rendered.texture);
  // Fonts must be closed before TTF_Quit(), which shuts down the library they belong to.
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(FontWeight weight, int pixelSize) {
  if (!ttfReady_) return nullptr;
  int w = weight == FontWeight::Bold ? 1 : 0;
  auto key = std::make_pair(w, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(kFontFiles[w], pixelSize);
  if (!f && !fontMissingLogged_) {
    fontMissingLogged_ = true;
    logError(std::string("render: cannot open ") + kFontFiles[w] + " (package fonts-dejavu-core): " + TTF_GetError());
  }
  // A null font is stored too, so a file that failed to open is not tried again at that weight and
  // size.
  fonts_.emplace(key, f);
  return f;
}

// Sets key even on a miss, because render() then stores the new entry under it. The full
// comparison keeps two texts with the same hash from sharing a texture.
TextCache::Entry* TextCache::lookup(std::string_view utf8, FontWeight weight, int px, int wrap, uint64_t& key) {
  key = hashText(utf8, weight, px, wrap);
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Entry& e = it->second;
  if (e.text != utf8 || e.weight != weight || e.pixelSize != px || e.wrap != wrap) return nullptr;
  return &e;
}

TextCache::Rendered TextCache::render(std::string_view utf8, FontWeight weight, int pixelSize, int wrapPixels) {
  if (utf8.empty()) return {};
  pixelSize = std::clamp(pixelSize, 2, 1024);
  // A negative wrap would become a huge width in the cast to Uint32 below.
  wrapPixels = std::max(wrapPixels, 0);
  uint64_t key;
  if (Entry* e = lookup(utf8, weight, pixelSize, wrapPixels, key)) {
    e->lastUsed = frame_;
    return e->rendered;
  }
  TTF_Font* f = font(weight, pixelSize);
  if (!f) return {};
  scratch_.assign(utf8);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrapPixels));
  Rendered r;
  if (s) {
    r.texture = SDL_CreateTextureFromSurface(renderer_, s);
    r.width = s->w;
    r.height = s->h;
    SDL_FreeSurface(s);
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
  }
  Entry& slot = entries_[key];  // a hash collision replaces the older text
  if (slot.rendered.texture) SDL_DestroyTexture(slot.rendered.texture);
  // A failed rendering is stored with a null texture, so it is not repeated until the entry ages
  // out. The cache keeps ownership of the texture it returns.
  slot = Entry{std::string(utf8), r, frame_, weight, pixelSize, wrapPixels};
  return r;
}

Vec2 TextCache::measure(std::string_view utf8, FontWeight weight, int pixelSize, int wrapPixels) {
  if (utf8.empty()) return {};
  pixelSize = std::clamp(pixelSize, 2, 1024);
  wrapPixels = std::max(wrapPixels, 0);
  uint64_t key = hashText(utf8, weight, pixelSize, wrapPixels);
  if (auto it = measures_.find(key); it != measures_.end()) return it->second;
  TTF_Font* f = font(weight, pixelSize);
  Vec2 size;
  // The length is in bytes, not characters: "abc" at 20 pixels gives 36 by 24.
  if (!f) {
    // No font: a rough box so layouts still have a size.
    size = {0.6f * pixelSize * static_cast<float>(utf8.size()), 1.2f * pixelSize};
  } else {
    scratch_.assign(utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapPixels));
    if (s) {
      size = {static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_FreeSurface(s);
    }
  }
  // Measurements carry no age, so the whole map is emptied once it is full and refills on demand.
  if (measures_.size() >= kMaxMeasures) measures_.clear();
  measures_.emplace(key, size);
  return size;
}

void TextCache::endFrame() {
  ++frame_;
  // The sweep runs on every 60th frame, so an entry goes 301 to 360 frames after its last use: one
  // last used in frame 10 survives the sweep at 300 and goes at 360.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.rendered.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
