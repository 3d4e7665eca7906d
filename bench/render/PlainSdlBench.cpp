// The anchor of the off-screen frame: plain SDL doing the same drawing as BM_Frame30Sprites
// (a background filling the view and 30 rotated sprites of six kinds, one unit = 192 px at
// 1080 x 1920), with SDL's own software renderer and SDL_RenderCopyEx, textures made once.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Rasterises one SVG at exactly w x h, so a copy of that size needs no scaling. Returns null when
// the file, the decoding or the texture fails; otherwise the caller owns the texture.
SDL_Texture* load(SDL_Renderer* r, const std::string& path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void BM_PlainSdl30Sprites(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!r) {
    state.SkipWithError("no software renderer");
    return;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const std::string root = std::string(VX_SOURCE_DIR) + "/resources/";
  // Ten units span the height: 1920 / 10 = 192 px, and 640 / 10 = 64 px.
  const float unit = static_cast<float>(h) / 10;
  const int side = static_cast<int>(unit);
  SDL_Texture* bg = load(r, root + "Sprites/Backgrounds/000.svg", w, h);
  const char* art[] = {"Sprites/clock", "Sprites/clock_90", "Sprites/saw",
                       "Sprites/star",  "Sprites/gem",      "Sprites/portal_red"};
  std::vector<SDL_Texture*> sprites;
  for (const char* a : art) sprites.push_back(load(r, root + a + ".svg", side, side));
  // bg is tested beside each sprite; the list has six entries, so a missing background is caught
  // on the first pass.
  for (SDL_Texture* t : sprites)
    if (!t || !bg) {
      state.SkipWithError("cannot load the art");
      return;
    }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, bg, nullptr, nullptr);
    for (int i = 0; i < 30; ++i) {
      // Five columns by six rows. For i = 7, column 2 and row 1 give x = 0 and y = -2.5.
      const float x = -2.2f + static_cast<float>(i % 5) * 1.1f, y = -4 + static_cast<float>(i / 5) * 1.5f;
      // World y points up and SDL's points down, so y is subtracted; the half unit turns a centre
      // into a top-left corner. At 1080 x 1920, i = 7 lands at (444, 1344).
      SDL_FRect dst{static_cast<float>(w) / 2 + x * unit - unit / 2, static_cast<float>(h) / 2 - y * unit - unit / 2,
                    unit, unit};
      // SDL turns clockwise for positive angles, so the minus sign makes the turn
      // counter-clockwise, about the middle of dst.
      SDL_RenderCopyExF(r, sprites[static_cast<std::size_t>(i % 6)], nullptr, &dst, -i * 17.0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(r);
  }
  // The order matters: destroying a renderer also frees its textures, and the software renderer
  // draws into target, so the surface goes last.
  for (SDL_Texture* t : sprites) SDL_DestroyTexture(t);
  SDL_DestroyTexture(bg);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_PlainSdl30Sprites)->Args({1080, 1920})->Args({360, 640})->Unit(benchmark::kMillisecond);

}  // namespace
