/*
 * Loads art by path, hands out numeric handles for it and picks the texture that suits a requested
 * draw size. A handle is an index into entries_ plus one, and entries are not removed before
 * destruction, so handles stay valid for the life of the cache. Bitmaps and pixel textures have a
 * single raster, while SVGs gain more as raster() meets new sizes.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxRasterSide = 2048;
constexpr float kExactFrom = 512;  // pixels tall
constexpr int kSteadyDraws = 3;
constexpr std::size_t kExactRasters = 2;
// Four steps per doubling: 2^(1/4) is about 1.19.
constexpr float kStepsPerOctave = 4;

// Rounds a height up to the next quarter-octave step: 100 gives 26.6 steps, rounded to 27, and so
// 108 pixels. The small subtraction keeps float error from pushing an exact step such as 64 up to
// the next one.
int bucketHeight(float pixels) {
  float p = std::max(pixels, 4.0f);
  float steps = std::ceil(std::log2(p) * kStepsPerOctave - 1e-4f);
  return static_cast<int>(std::ceil(std::exp2(steps / kStepsPerOctave)));
}

// Takes ownership of the surface and frees it even when the upload fails, so callers must read its
// size first.
SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path root)
    : renderer_(renderer), store_(std::move(root)) {}

// Must run while the renderer still exists, because SDL_DestroyRenderer() frees the renderer's
// textures itself.
TextureCache::~TextureCache() {
  for (auto& e : entries_) {
    for (auto& [h, t] : e.rasters) SDL_DestroyTexture(t);
    for (auto& [h, t] : e.exact) SDL_DestroyTexture(t);
  }
}

TextureRef TextureCache::get(std::string_view resourcePath) {
  if (auto it = byPath_.find(resourcePath); it != byPath_.end()) return {it->second};
  uint32_t id = 0;
  auto file = store_.find(resourcePath, {".svg", ".png", ""});
  Entry entry;
  if (!file) {
    logWarn("render: no art for \"" + std::string(resourcePath) + "\" under " + store_.root().string());
  } else if (load(entry, *file)) {
    entries_.push_back(std::move(entry));
    id = static_cast<uint32_t>(entries_.size());
  }
  // Failures are stored as 0, so missing or unreadable art is searched for and logged once per
  // path.
  byPath_.emplace(std::string(resourcePath), id);
  return {id};
}

bool TextureCache::load(Entry& entry, const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes || bytes->empty()) return false;
  // The stream reads straight from bytes without copying, so bytes may be moved into the entry
  // only after the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  bool svg = file.extension() == ".svg" || IMG_isSVG(rw);
  // The 0 leaves the stream open, as IMG_LoadSVG_RW() does, so the single close below serves both
  // branches.
  SDL_Surface* surface = svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    logWarn("render: cannot read art " + file.string() + ": " + IMG_GetError());
    return false;
  }
  entry.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  int h = surface->h;
  SDL_Texture* t = toTexture(renderer_, surface);
  if (!t) {
    logWarn("render: cannot upload art " + file.string() + ": " + SDL_GetError());
    return false;
  }
  ++rasterCount_;
  entry.rasters.emplace_back(h, t);
  if (svg) entry.svg = std::move(*bytes);
  return true;
}

// Each call adds a new entry that has no path and lives until the cache is destroyed.
TextureRef TextureCache::createPixels(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxRasterSide || height > kMaxRasterSide) return {};
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!t) {
    logWarn(std::string("render: cannot make a pixel texture: ") + SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Entry entry;
  entry.natural = {static_cast<float>(width), static_cast<float>(height)};
  entry.pixels = true;
  entry.rasters.emplace_back(height, t);
  entries_.push_back(std::move(entry));
  return {static_cast<uint32_t>(entries_.size())};
}

bool TextureCache::setPixels(TextureRef ref, const uint8_t* rgba, int stride) {
  if (!ref || ref.id > entries_.size() || !rgba) return false;
  Entry& e = entries_[ref.id - 1];
  if (!e.pixels) return false;
  // Replaces the whole image; stride is the number of bytes from one row to the next.
  return SDL_UpdateTexture(e.rasters.front().second, nullptr, rgba, stride) == 0;
}

Vec2 TextureCache::naturalSize(TextureRef ref) const {
  if (!ref || ref.id > entries_.size()) return {};
  return entries_[ref.id - 1].natural;
}

SDL_Texture* TextureCache::raster(TextureRef ref, float pixelWidth, float pixelHeight) {
  if (!ref || ref.id > entries_.size()) return nullptr;
  Entry& e = entries_[ref.id - 1];
  if (e.svg.empty()) return e.rasters.front().second;
  // The larger ratio makes the raster cover both sides: 100 by 50 art asked for at 200 by 200 is
  // scaled by 4, to 400 by 200.
  float scale = std::max(pixelWidth / e.natural.x, pixelHeight / e.natural.y);
  float longest = std::max(e.natural.x, e.natural.y) * scale;
  float wanted = e.natural.y * scale;
  // Limits the longer side while keeping the proportions: 200 by 100 art wanted at 4000 by 2000
  // comes down to about 2048 by 1024.
  if (longest > kMaxRasterSide) wanted *= kMaxRasterSide / longest;
  if (wanted >= kExactFrom) {
    const int exactHeight = static_cast<int>(std::lround(wanted));
    for (auto& [rh, t] : e.exact)
      if (rh == exactHeight) return t;
    // Counts successive calls at one height, not frames. A different height restarts the count at
    // 1, so art that is changing size keeps using the stepped rasters instead of building an exact
    // one for each size.
    e.steadyCount = e.steadyHeight == exactHeight ? e.steadyCount + 1 : 1;
    e.steadyHeight = exactHeight;
    if (e.steadyCount >= kSteadyDraws) {
      if (SDL_Texture* t = rasteriseExact(e, exactHeight)) return t;
    }
  }
  int h = bucketHeight(wanted);
  for (auto& [rh, t] : e.rasters)
    if (rh == h) return t;
  SDL_Texture* t = rasterise(e, h);
  // If rasterising fails, the smallest raster held is used; load() stored at least one.
  return t ? t : e.rasters.front().second;
}

SDL_Texture* TextureCache::rasteriseExact(Entry& e, int height) {
  SDL_Texture* t = makeRaster(e, height);
  if (!t) return nullptr;
  // The old raster is dropped only once the new one exists, so a failure loses nothing. The front
  // is the one made earliest, not the one least recently used.
  if (e.exact.size() >= kExactRasters) {
    SDL_DestroyTexture(e.exact.front().second);
    e.exact.erase(e.exact.begin());
  }
  e.exact.emplace_back(height, t);
  return t;
}

SDL_Texture* TextureCache::makeRaster(const Entry& e, int height) {
  // Very narrow art could round to zero width: 10 by 1000 at height 40 gives 0.4, which is raised
  // to 1.
  int width = std::max(1, static_cast<int>(std::lround(e.natural.x * height / e.natural.y)));
  SDL_RWops* rw = SDL_RWFromConstMem(e.svg.data(), static_cast<int>(e.svg.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  SDL_Texture* t = toTexture(renderer_, surface);
  if (t) ++rasterCount_;
  return t;
}

SDL_Texture* TextureCache::rasterise(Entry& e, int height) {
  SDL_Texture* t = makeRaster(e, height);
  if (!t) return nullptr;
  // Inserting at the lower bound keeps the list ascending by height.
  auto at =
      std::lower_bound(e.rasters.begin(), e.rasters.end(), height, [](const auto& r, int h) { return r.first < h; });
  e.rasters.emplace(at, height, t);
  return t;
}

}  // namespace engine
