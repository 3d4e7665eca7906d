/*
 * Draws 2D frames through SDL, into a window or an off-screen surface. Pictures, text and shapes
 * are turned into output pixels and gathered in one vertex batch, which flush() sends when the
 * texture, the blend mode or the clip changes, when pixels are read and when the frame ends. Off
 * screen, suitable textured quads skip the batch and are copied directly, after a flush that keeps
 * the drawing order. beginFrame() resets the batch, the clips and the counters, so drawing belongs
 * between it and endFrame().
 */
#include "engine/render/RendererBackend.h"
#include "engine/sdl/SdlEntries.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
namespace {

SDL_Color toSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

SDL_BlendMode toSdl(BlendMode m) { return m == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Rounds outwards so that partly covered pixels are included: x 0.4 with width 1.2 ends at 1.6 and
// becomes x 0, width 2. A negative size becomes 0.
SDL_Rect toRect(RectF r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The SDL error is read first, before logging could disturb it. A null error pointer is allowed;
// the text then goes only to the log.
void fail(std::string* error, const std::string& what) {
  std::string text = what + ": " + SDL_GetError();
  logError("render: " + text);
  if (error) *error = text;
}

// A window also takes the events and the game controllers (for rumble).
constexpr Uint32 kWindowSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Owns the SDL objects of one renderer together with the batch being built. The handles start as
// null and the destructor tests each one, so a creation function can return early at any step and
// leave the cleaning up to it.
struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;
  bool videoInit = false;
  bool software = false;
  Camera camera;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextCache> text;

  // Null means plain coloured geometry. The pointer is not owned, so the texture has to live until
  // the next flush().
  SDL_Texture* batchTexture = nullptr;
  BlendMode batchBlend = BlendMode::Alpha;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // Clip rectangles in output pixels, each already cut to the one below it. beginFrame() puts the
  // camera's view at the bottom.
  std::vector<SDL_Rect> clips;
  std::vector<uint8_t> pixels;
  // frame counts what is being drawn now; last is the finished frame that stats() reports.
  Renderer::Stats frame, last;

  ~SdlState() {
    // The caches go first because their textures belong to the renderer, and the renderer goes
    // before the window or surface it draws to.
    text.reset();
    textures.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (videoInit) SDL_QuitSubSystem(kWindowSystems);
  }

  bool setUp(const std::filesystem::path& root) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    textures = std::make_unique<TextureCache>(sdl, root);
    text = std::make_unique<TextCache>(sdl);
    // Room for 1024 quads, at four vertices and six indices each. A bigger batch makes the vectors
    // grow, and clear() keeps that capacity for later batches.
    vertices.reserve(4096);
    indices.reserve(6144);
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    camera.setOutputSize(w, h);
    return true;
  }

  // Output pixels per unit of the given space. Lengths such as radii and line widths are
  // multiplied by this, while points go through toScreen().
  float unitScale(Space space) const {
    switch (space) {
      case Space::World: return camera.pixelsPerUnit();
      case Space::Canvas: return camera.canvasScale();
      case Space::Screen: return 1;
    }
    return 1;
  }

  Vec2 toScreen(Space space, Vec2 p) const {
    switch (space) {
      case Space::World: return camera.worldToScreen(p);
      case Space::Canvas: return camera.canvasToScreen(p);
      case Space::Screen: return p;
    }
    return p;
  }

  // The result has its origin at the top left with y growing downwards. For a World rect with y 2
  // and h 3, the corner that gets converted is the one at y 5.
  RectF toScreenRect(Space space, RectF r) const {
    // In World the rect's (x, y) is its bottom-left; its top-left is the screen origin.
    Vec2 a = toScreen(space, {r.x, space == Space::World ? r.y + r.h : r.y});
    float s = unitScale(space);
    return {a.x, a.y, r.w * s, r.h * s};
  }

  // The blend mode is applied here and not in use(), because SDL keeps it on the texture or, for
  // untextured geometry, on the renderer. An empty batch is not sent and not counted.
  void flush() {
    if (indices.empty()) return;
    if (batchTexture) {
      SDL_SetTextureBlendMode(batchTexture, toSdl(batchBlend));
    } else {
      SDL_SetRenderDrawBlendMode(sdl, toSdl(batchBlend));
    }
    SDL_RenderGeometry(sdl, batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++frame.batches;
    vertices.clear();
    indices.clear();
  }

  // Must be called before quad() or before adding vertices. What is already queued belongs to the
  // old texture and blend mode, so it is sent before they are replaced.
  void use(SDL_Texture* texture, BlendMode blend) {
    if (texture != batchTexture || blend != batchBlend) {
      flush();
      batchTexture = texture;
      batchBlend = blend;
    }
  }

  // Corners run bottom left, bottom right, top right, top left as seen on screen, and uv follows
  // the same order. Off screen, a textured quad is first offered to the two copy functions; one
  // that both refuse goes into the batch like the others.
  void quad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color c) {
    if (software && batchTexture && (copyAligned(corners, uv, c) || copyRotated(corners, uv, c))) return;
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i)
      vertices.push_back({SDL_FPoint{corners[i].x, corners[i].y}, c, SDL_FPoint{uv[i].x, uv[i].y}});
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a batch has
    // base 4 and adds 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    ++frame.quads;
  }

  // The software rasteriser fills triangles pixel by pixel through a generic path; an
  // unrotated, unflipped quad goes through its blitter instead, several times faster.
  bool copyAligned(const Vec2 p[4], const Vec2 uv[4], SDL_Color c) {
    // The comparisons are exact on purpose: a quad turned even slightly has to fail here and go on
    // to copyRotated().
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[3].x || p[1].x != p[2].x) return false;
    // Screen y grows downwards, so the bottom corner 0 must have a larger y than the top corner 3.
    // Mirrored and empty quads are refused.
    if (p[1].x <= p[0].x || p[0].y <= p[3].y) return false;
    if (uv[1].x <= uv[0].x || uv[0].y <= uv[3].y) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(batchTexture, nullptr, nullptr, &tw, &th);
    // Turns texture fractions into whole texels: u from 0.25 to 0.5 on a texture 128 wide gives x
    // 32 and width 32.
    SDL_Rect src{static_cast<int>(std::lround(uv[0].x * static_cast<float>(tw))),
                 static_cast<int>(std::lround(uv[3].y * static_cast<float>(th))),
                 static_cast<int>(std::lround((uv[1].x - uv[0].x) * static_cast<float>(tw))),
                 static_cast<int>(std::lround((uv[0].y - uv[3].y) * static_cast<float>(th)))};
    SDL_FRect dst{p[3].x, p[3].y, p[1].x - p[0].x, p[0].y - p[3].y};
    // The queued geometry was drawn earlier, so it has to reach the target before this copy or it
    // would end up on top.
    flush();
    SDL_SetTextureBlendMode(batchTexture, toSdl(batchBlend));
    SDL_SetTextureColorMod(batchTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(batchTexture, c.a);
    SDL_RenderCopyF(sdl, batchTexture, &src, &dst);
    // The tint is state of the texture, which the cache shares between draws, so it is set back to
    // neutral after the copy.
    SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture, 255);
    ++frame.quads;
    ++frame.batches;
    return true;
  }

  // A turned rectangle of a part of the texture: the software renderer's rotating copy
  // draws it several times faster than its triangle filler (nearly the same pixels).
  bool copyRotated(const Vec2 p[4], const Vec2 uv[4], SDL_Color c) {
    // The bottom and left edges, both starting at the bottom left corner. The checks below show
    // that they span a rectangle, which is what SDL's rotating copy can draw.
    const Vec2 across = p[1] - p[0], up = p[3] - p[0];
    const float w = across.length(), h = up.length();
    // Quads thinner than a pixel are left to the triangle path. This also keeps the edge lengths
    // away from zero for the tests that follow.
    if (w < 1 || h < 1) return false;
    // A rectangle (the fourth corner where the other three put it), turned, not mirrored.
    if (std::fabs(across.x * up.x + across.y * up.y) > 1e-3f * w * h) return false;
    // The sign tells a turned quad from a mirrored one. Upright, across is (10, 0) and up is (0,
    // -20), which gives -200; turning keeps the sign and mirroring makes it positive.
    if (across.x * up.y - across.y * up.x >= 0) return false;
    const Vec2 far = p[1] + up;
    if (std::fabs(far.x - p[2].x) > 0.01f || std::fabs(far.y - p[2].y) > 0.01f) return false;
    if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(batchTexture, nullptr, nullptr, &tw, &th);
    // Flipped art arrives with its uv reversed. The source rectangle needs a positive size, so the
    // bounds are sorted here and the reversal is passed on as flip flags instead.
    const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    const float v0 = std::min(uv[3].y, uv[0].y), v1 = std::max(uv[3].y, uv[0].y);
    SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                 static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                 static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                 static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) return false;
    int flip = SDL_FLIP_NONE;
    if (uv[1].x < uv[0].x) flip |= SDL_FLIP_HORIZONTAL;
    if (uv[0].y < uv[3].y) flip |= SDL_FLIP_VERTICAL;
    // The middle of the diagonal is the centre of the rectangle. SDL turns the copy about the
    // centre of dst when no other point is given, so dst is the unturned rectangle placed around
    // it.
    const Vec2 centre = (p[0] + p[2]) * 0.5f;
    const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    // With y downwards, atan2 grows clockwise as seen, the same way SDL measures its angle. A
    // bottom edge pointing straight down, (0, 10), gives 90 degrees.
    const double degrees = std::atan2(static_cast<double>(across.y), static_cast<double>(across.x)) * 57.29577951308232;
    flush();
    SDL_SetTextureBlendMode(batchTexture, toSdl(batchBlend));
    SDL_SetTextureColorMod(batchTexture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(batchTexture, c.a);
    SDL_RenderCopyExF(sdl, batchTexture, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTexture, 255);
    ++frame.quads;
    ++frame.batches;
    return true;
  }

  // Without a texture quad() does not try the copy functions, so this goes into the batch on both
  // kinds of renderer. The zero uv values are not used.
  void solidQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color color) {
    use(nullptr, BlendMode::Alpha);
    const Vec2 corners[4] = {a, b, c, d};
    const Vec2 uv[4] = {};
    quad(corners, uv, color);
  }

  void ring(Vec2 centre, float outer, float inner, SDL_Color color) {
    use(nullptr, BlendMode::Alpha);
    // The number of segments follows the size in pixels: an outer radius of 40 gives 30 segments.
    // Small circles keep at least 16 and large ones stop at 128.
    int segments = std::clamp(static_cast<int>(outer * 0.75f), 16, 128);
    int base = static_cast<int>(vertices.size());
    bool filled = inner <= 0;
    // A filled circle is a fan around this extra vertex, so its rim starts at base + 1. An open
    // ring has no centre and stores its vertices in pairs, outer then inner.
    if (filled) vertices.push_back({SDL_FPoint{centre.x, centre.y}, color, {}});
    for (int i = 0; i < segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float cs = std::cos(a), sn = std::sin(a);
      vertices.push_back({SDL_FPoint{centre.x + cs * outer, centre.y + sn * outer}, color, {}});
      if (!filled) vertices.push_back({SDL_FPoint{centre.x + cs * inner, centre.y + sn * inner}, color, {}});
    }
    for (int i = 0; i < segments; ++i) {
      // Wraps the last segment round to the first vertex, closing the circle.
      int j = (i + 1) % segments;
      if (filled) {
        for (int k : {0, 1 + i, 1 + j}) indices.push_back(base + k);
      } else {
        // Point i has its outer vertex at 2i and its inner one at 2i + 1. Segment 0 therefore uses
        // the triangles 0, 2, 3 and 0, 3, 1.
        for (int k : {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1}) indices.push_back(base + k);
      }
    }
  }

  // SDL applies the clip at the moment of drawing, so geometry queued under the old clip has to be
  // sent before the new one is set.
  void applyClip() {
    flush();
    SDL_RenderSetClipRect(sdl, clips.empty() ? nullptr : &clips.back());
  }
};

class SdlRenderer final : public Renderer::Impl {
 public:
  explicit SdlRenderer(std::unique_ptr<SdlState> state);
  ~SdlRenderer() override;

  bool isOffscreen() const override;
  SDL_Window* window() const override;
  Camera& camera() override;
  Vec2 windowToScreen(Vec2 windowPoint) const override;
  void beginFrame(Color background, Color letterbox) override;
  void endFrame() override;
  TextureRef texture(std::string_view resourcePath) override;
  Vec2 textureSize(TextureRef texture) const override;
  TextureRef pixelTexture(int width, int height) override;
  bool setPixels(TextureRef texture, const uint8_t* rgba, int stride) override;
  void drawQuad(TextureRef texture, const QuadDraw& quad) override;
  void drawQuadCorners(TextureRef texture, Space space, const Vec2 corners[4], Color tint, RectF source,
                       BlendMode blend) override;
  void drawNineSlice(TextureRef texture, Space space, RectF dest, const float border[4], float borderScale,
                     Color tint) override;
  void fillRect(Space space, RectF rect, Color color) override;
  void strokeRect(Space space, RectF rect, Color color, float thickness) override;
  void fillCircle(Space space, Vec2 centre, float radius, Color color) override;
  void strokeCircle(Space space, Vec2 centre, float radius, Color color, float thickness) override;
  void drawLine(Space space, Vec2 from, Vec2 to, Color color, float thickness) override;
  void drawText(std::string_view utf8, Space space, Vec2 position, const TextStyle& style) override;
  Vec2 measureText(std::string_view utf8, const TextStyle& style) override;
  void pushClip(Space space, RectF rect) override;
  void popClip() override;
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  bool savePng(const std::filesystem::path& path) override;
  Renderer::Stats stats() const override;
  bool pollEvent(WindowEvent& event) override;
  int refreshRate() const override;
  bool setIcon(const std::filesystem::path& file) override;
  bool setClipboardText(const std::string& text) override;

 private:
  std::unique_ptr<SdlState> impl_;
};

// Returns null on failure with the reason in error. The state then goes out of scope, and its
// destructor releases whatever had been created so far.
Renderer::Impl* createWindowRenderer(const WindowOptions& options, const std::filesystem::path& resourceRoot,
                                     std::string* error) {
  auto state = std::make_unique<SdlState>();
  if (SDL_InitSubSystem(kWindowSystems) != 0) {
    fail(error, "cannot start video");
    return nullptr;
  }
  state->videoInit = true;
  // SDL reads this hint when a texture is created, so it is set before the caches can make one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(options.width, 1), std::max(options.height, 1),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!state->window) {
    fail(error, "cannot open a window");
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  state->sdl = SDL_CreateRenderer(state->window, -1, flags);
  // Without an accelerated renderer SDL's software one is tried. The software flag stays false
  // here, so quads in a window go through the batch.
  if (!state->sdl) state->sdl = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  if (!state->sdl) {
    fail(error, "cannot create a renderer for the window");
    return nullptr;
  }
  state->setUp(resourceRoot);
  return new SdlRenderer(std::move(state));
}

// Draws into a memory surface and starts no SDL subsystem itself, so videoInit stays false and the
// destructor stops none. The driver variable is set without overwriting, so a value already in the
// environment is kept.
Renderer::Impl* createOffscreenRenderer(int width, int height, const std::filesystem::path& resourceRoot,
                                        std::string* error) {
  // No display is needed, nor looked for.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto state = std::make_unique<SdlState>();
  // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine.
  state->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!state->surface) {
    fail(error, "cannot allocate the off-screen surface");
    return nullptr;
  }
  state->sdl = SDL_CreateSoftwareRenderer(state->surface);
  state->software = true;
  if (!state->sdl) {
    fail(error, "cannot create the software renderer");
    return nullptr;
  }
  state->setUp(resourceRoot);
  return new SdlRenderer(std::move(state));
}

}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<SdlState> state) : impl_(std::move(state)) {}
SdlRenderer::~SdlRenderer() = default;

bool SdlRenderer::isOffscreen() const { return impl_->surface != nullptr; }
SDL_Window* SdlRenderer::window() const { return impl_->window; }
Camera& SdlRenderer::camera() { return impl_->camera; }

// On a high-density display the output has more pixels than the window has points. With a window
// 800 wide and an output of 1600, x 100 becomes 200. Off screen the point is returned unchanged.
Vec2 SdlRenderer::windowToScreen(Vec2 p) const {
  if (!impl_->window) return p;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  SDL_GetRendererOutputSize(impl_->sdl, &ow, &oh);
  return {p.x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
          p.y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))};
}

// Starts a frame from a known state. The output size is read again each time, so a resized window
// changes the camera before anything is drawn.
void SdlRenderer::beginFrame(Color background, Color letterbox) {
  SdlState& m = *impl_;
  int w = 1, h = 1;
  SDL_GetRendererOutputSize(m.sdl, &w, &h);
  m.camera.setOutputSize(w, h);
  m.frame = Renderer::Stats{0, 0, m.textures->rasterCount()};
  m.vertices.clear();
  m.indices.clear();
  // The bottom clip keeps drawing inside the view and off the bars. popClip() refuses to remove
  // it.
  m.clips.assign(1, toRect(m.camera.viewRect()));
  SDL_RenderSetClipRect(m.sdl, nullptr);
  // The whole output takes the letterbox colour first and the view is then painted over it, so the
  // bars are what is left.
  SDL_Color lb = toSdl(letterbox);
  SDL_SetRenderDrawColor(m.sdl, lb.r, lb.g, lb.b, 255);
  SDL_RenderClear(m.sdl);
  m.applyClip();
  // An opaque fill of the whole view: the plain rectangle fill, not the triangle filler.
  const SDL_Color bg = toSdl(background.withAlpha(1));
  const SDL_Rect view = toRect(m.camera.viewRect());
  SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.sdl, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(m.sdl, &view);
  SDL_SetRenderDrawBlendMode(m.sdl, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
  SdlState& m = *impl_;
  // Sent before the counters are copied, so the last batch is part of the reported numbers.
  m.flush();
  m.frame.rasters = m.textures->rasterCount();
  m.last = m.frame;
  // Comes after the flush because the batch may still have pointed to a texture from the text
  // cache.
  m.text->endFrame();
  if (m.window) SDL_RenderPresent(m.sdl);
}

TextureRef SdlRenderer::texture(std::string_view resourcePath) { return impl_->textures->get(resourcePath); }

Vec2 SdlRenderer::textureSize(TextureRef texture) const { return impl_->textures->naturalSize(texture); }

TextureRef SdlRenderer::pixelTexture(int width, int height) { return impl_->textures->createPixels(width, height); }

bool SdlRenderer::setPixels(TextureRef texture, const uint8_t* rgba, int stride) {
  return impl_->textures->setPixels(texture, rgba, stride);
}

// Places the picture by its pivot, turns it about that point and passes the four corners on in
// Screen space. Pivot (0, 0) is the bottom left of the art and (1, 1) its top right.
void SdlRenderer::drawQuad(TextureRef texture, const QuadDraw& q) {
  SdlState& m = *impl_;
  float s = m.unitScale(q.space);
  Vec2 origin = m.toScreen(q.space, q.position);
  float w = q.size.x * s, h = q.size.y * s;
  float c = std::cos(q.angle * kDegToRad), sn = std::sin(q.angle * kDegToRad);
  // Corners of the art (u from the left, v from the bottom) in screen pixels, y down;
  // a counter-clockwise turn as seen is (x c + y s, -x s + y c) there.
  Vec2 corners[4];
  const Vec2 art[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    // The offset from the pivot, with y negated because the art's y grows upwards and the screen's
    // downwards. For size 2 by 1, pivot (0, 0) and a turn of 90 degrees, the bottom right corner
    // has dx 2 and dy 0 and lands 2 pixels above the origin.
    float dx = (art[i].x - q.pivot.x) * w, dy = -(art[i].y - q.pivot.y) * h;
    corners[i] = {origin.x + dx * c + dy * sn, origin.y - dx * sn + dy * c};
  }
  RectF src = q.source;
  // Flipping keeps the same part of the picture but walks it backwards: x 0.25 with width 0.5
  // becomes x 0.75 with width -0.5.
  if (q.flipX) src = {src.x + src.w, src.y, -src.w, src.h};
  if (q.flipY) src = {src.x, src.y + src.h, src.w, -src.h};
  drawQuadCorners(texture, Space::Screen, corners, q.tint, src, q.blend);
}

void SdlRenderer::drawQuadCorners(TextureRef texture, Space space, const Vec2 corners[4], Color tint, RectF source,
                                  BlendMode blend) {
  SdlState& m = *impl_;
  if (tint.a <= 0) return;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = m.toScreen(space, corners[i]);
  // The size the whole picture would have at this scale: if half its width covers 50 pixels, pw is
  // 100. The absolute value allows for flipped sources, and the lower bound prevents division by
  // zero.
  float pw = (p[1] - p[0]).length() / std::max(std::fabs(source.w), 1e-4f);
  float ph = (p[3] - p[0]).length() / std::max(std::fabs(source.h), 1e-4f);
  if (pw < 0.05f && ph < 0.05f) return;
  // The cache is asked for a texture to suit that size. If it returns null, nothing is drawn and
  // the current batch is left as it was.
  SDL_Texture* t = m.textures->raster(texture, pw, ph);
  if (!t) return;
  m.use(t, blend);
  // v grows downwards in the texture, so the bottom corners, which come first, take source.y +
  // source.h.
  const Vec2 uv[4] = {{source.x, source.y + source.h},
                      {source.x + source.w, source.y + source.h},
                      {source.x + source.w, source.y},
                      {source.x, source.y}};
  m.quad(p, uv, toSdl(tint));
}

// Draws nine quads so that the corners keep their proportions while the edges and the middle
// stretch. border holds left, top, right and bottom in the picture's natural units, and
// borderScale sizes them on the target.
void SdlRenderer::drawNineSlice(TextureRef texture, Space space, RectF dest, const float border[4], float borderScale,
                                Color tint) {
  SdlState& m = *impl_;
  Vec2 natural = m.textures->naturalSize(texture);
  if (natural.x <= 0 || tint.a <= 0) return;
  RectF r = m.toScreenRect(space, dest);
  float s = borderScale * m.unitScale(space);
  SDL_Texture* t = m.textures->raster(texture, natural.x * s, natural.y * s);
  if (!t) return;
  // Borders never overlap: on a small rect they shrink together.
  float l = border[0] * s, tp = border[1] * s, rt = border[2] * s, b = border[3] * s;
  // Two borders of 30 pixels in a width of 40 give a factor of 40 / 60, so each shrinks to 20 and
  // the middle column has no width.
  float fx = std::min(1.0f, r.w / std::max(l + rt, 1e-4f));
  float fy = std::min(1.0f, r.h / std::max(tp + b, 1e-4f));
  const float xs[4] = {r.x, r.x + l * fx, r.x + r.w - rt * fx, r.x + r.w};
  const float ys[4] = {r.y, r.y + tp * fy, r.y + r.h - b * fy, r.y + r.h};
  // The cuts in the picture ignore the shrinking: a border of 16 in a picture 64 wide ends at 0.25
  // whatever its size on screen.
  const float us[4] = {0, border[0] / natural.x, 1 - border[2] / natural.x, 1};
  const float vs[4] = {0, border[1] / natural.y, 1 - border[3] / natural.y, 1};
  m.use(t, BlendMode::Alpha);
  SDL_Color c = toSdl(tint);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Row j + 1 lies lower on the screen, so it supplies the bottom corners that quad() expects
      // first.
      const Vec2 p[4] = {{xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}, {xs[i], ys[j]}};
      const Vec2 uv[4] = {{us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}, {us[i], vs[j]}};
      m.quad(p, uv, c);
    }
}

void SdlRenderer::fillRect(Space space, RectF rect, Color color) {
  SdlState& m = *impl_;
  if (color.a <= 0) return;
  RectF r = m.toScreenRect(space, rect);
  m.solidQuad({r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}, {r.x, r.y}, toSdl(color));
}

void SdlRenderer::strokeRect(Space space, RectF rect, Color color, float thickness) {
  SdlState& m = *impl_;
  if (color.a <= 0) return;
  RectF r = m.toScreenRect(space, rect);
  // Half the smaller side is the limit, so a very thick stroke fills the rectangle without
  // reaching past it.
  float t = std::min({thickness * m.unitScale(space), r.w / 2, r.h / 2});
  SDL_Color c = toSdl(color);
  // The outline lies inside the rectangle. The upright sides fit between the top and bottom bars,
  // because overlapping corners would look darker in a translucent colour. At 100 by 50 with a
  // stroke of 4, they are 42 high.
  const RectF sides[4] = {{r.x, r.y, r.w, t},
                          {r.x, r.y + r.h - t, r.w, t},
                          {r.x, r.y + t, t, r.h - 2 * t},
                          {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
  for (const RectF& s : sides) m.solidQuad({s.x, s.y + s.h}, {s.x + s.w, s.y + s.h}, {s.x + s.w, s.y}, {s.x, s.y}, c);
}

void SdlRenderer::fillCircle(Space space, Vec2 centre, float radius, Color color) {
  SdlState& m = *impl_;
  if (color.a <= 0 || radius <= 0) return;
  m.ring(m.toScreen(space, centre), radius * m.unitScale(space), 0, toSdl(color));
}

void SdlRenderer::strokeCircle(Space space, Vec2 centre, float radius, Color color, float thickness) {
  SdlState& m = *impl_;
  if (color.a <= 0 || radius <= 0) return;
  float s = m.unitScale(space);
  // The stroke grows inwards from the radius. The tiny lower bound keeps inner above zero, since
  // ring() takes zero as a request for a filled circle.
  float inner = std::max(radius - thickness, 1e-3f) * s;
  m.ring(m.toScreen(space, centre), radius * s, inner, toSdl(color));
}

void SdlRenderer::drawLine(Space space, Vec2 from, Vec2 to, Color color, float thickness) {
  SdlState& m = *impl_;
  if (color.a <= 0 || thickness <= 0) return;
  Vec2 a = m.toScreen(space, from), b = m.toScreen(space, to);
  Vec2 d = b - a;
  float len = d.length();
  // A line without length has no direction, and the division below would fail.
  if (len < 1e-4f) return;
  // Half the width across the stroke, in screen pixels.
  float h = thickness * m.unitScale(space) / 2;
  // d turned by a right angle and brought to length h. For d (10, 0) and h 2 it is (0, 2), so the
  // stroke reaches 2 pixels to either side and ends exactly at both points.
  Vec2 n{-d.y / len * h, d.x / len * h};
  m.solidQuad(a + n, b + n, b - n, a - n, toSdl(color));
}

void SdlRenderer::drawText(std::string_view utf8, Space space, Vec2 position, const TextStyle& style) {
  SdlState& m = *impl_;
  if (utf8.empty() || style.color.a <= 0) return;
  float s = m.unitScale(space);
  // Text is rendered at its final pixel size and not stretched afterwards, so the same style at
  // another camera scale asks the cache for another size.
  int px = static_cast<int>(std::lround(style.size * s));
  int wrap = static_cast<int>(std::lround(style.wrapWidth * s));
  if (px < 2) return;
  TextCache::Rendered r = m.text->render(utf8, style.weight, px, wrap);
  if (!r.texture) return;
  Vec2 p = m.toScreen(space, position);
  float x = p.x;
  // position.x is the left edge, the middle or the right edge of the block, depending on the
  // alignment; position.y is its top. A centred block 80 wide starts 40 pixels to the left.
  if (style.align == TextAlign::Center) x -= static_cast<float>(r.width) / 2;
  if (style.align == TextAlign::Right) x -= static_cast<float>(r.width);
  // Whole pixels: the glyphs were rasterised for the pixel grid.
  x = std::round(x);
  float y = std::round(p.y);
  float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
  const Vec2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  m.use(r.texture, BlendMode::Alpha);
  m.quad(corners, uv, toSdl(style.color));
}

// The answer is in the units of style.size. A size of 0.5 gives k 64, is measured at 32 pixels and
// is divided by 64 again; from 32 upwards k is 1. The wrap width takes the same factor, so lines
// break in proportion.
Vec2 SdlRenderer::measureText(std::string_view utf8, const TextStyle& style) {
  if (style.size <= 0) return {};
  // Small world-unit sizes are measured at 32 px and scaled back, so rounding stays small.
  float k = style.size < 32 ? 32 / style.size : 1;
  int px = static_cast<int>(std::lround(style.size * k));
  int wrap = static_cast<int>(std::lround(style.wrapWidth * k));
  Vec2 size = impl_->text->measure(utf8, style.weight, px, wrap);
  return size / k;
}

void SdlRenderer::pushClip(Space space, RectF rect) {
  SdlState& m = *impl_;
  SDL_Rect r = toRect(m.toScreenRect(space, rect));
  SDL_Rect out{0, 0, 0, 0};
  // A nested clip can only narrow the one around it. Where the two do not meet, an empty rectangle
  // is pushed all the same, so each push still has its pop.
  if (!m.clips.empty() && !SDL_IntersectRect(&m.clips.back(), &r, &out)) out = {0, 0, 0, 0};
  if (m.clips.empty()) out = r;
  m.clips.push_back(out);
  m.applyClip();
}

void SdlRenderer::popClip() {
  SdlState& m = *impl_;
  if (m.clips.size() <= 1) {
    logWarn("render: popClip without a matching pushClip");
    return;
  }
  m.clips.pop_back();
  m.applyClip();
}

// Copies only the camera's view, without the letterbox bars, as RGBA rows with no padding. width
// and height are set even when the result is false, as it is for an empty view.
bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  SdlState& m = *impl_;
  // Queued geometry is not on the target yet and would be missing from the picture.
  m.flush();
  SDL_Rect v = toRect(m.camera.viewRect());
  width = v.w;
  height = v.h;
  rgba.resize(static_cast<size_t>(v.w) * static_cast<size_t>(v.h) * 4);
  if (rgba.empty()) return false;
  if (SDL_RenderReadPixels(m.sdl, &v, SDL_PIXELFORMAT_RGBA32, rgba.data(), v.w * 4) != 0) {
    logWarn(std::string("render: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderer::savePng(const std::filesystem::path& path) {
  SdlState& m = *impl_;
  int w = 0, h = 0;
  if (!readPixels(m.pixels, w, h)) return false;
  // The surface borrows m.pixels and does not copy it, so the buffer must stay untouched until the
  // surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(m.pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, path.string().c_str()) == 0;
  if (!ok) logError("render: cannot write " + path.string() + ": " + IMG_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

Renderer::Stats SdlRenderer::stats() const { return impl_->last; }

// Returns one event per call and skips those that have no meaning here, so a caller repeats it
// until it gives false. Positions are window coordinates; windowToScreen() turns them into output
// pixels.
bool SdlRenderer::pollEvent(WindowEvent& event) {
  if (!impl_->window) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const auto at = [](int x, int y) { return Vec2{static_cast<float>(x), static_cast<float>(y)}; };
    switch (e.type) {
      case SDL_QUIT: event = {WindowEvent::Kind::Quit, {}}; return true;
      case SDL_MOUSEBUTTONDOWN:
        // This break leaves only the switch, and the loop goes on to the next event.
        if (e.button.button != SDL_BUTTON_LEFT) break;
        event = {WindowEvent::Kind::Press, at(e.button.x, e.button.y)};
        return true;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        event = {WindowEvent::Kind::Release, at(e.button.x, e.button.y)};
        return true;
      case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held, so it forms a drag between Press and
        // Release.
        if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
        event = {WindowEvent::Kind::Move, at(e.motion.x, e.motion.y)};
        return true;
      case SDL_KEYDOWN:
        // The device's back key.
        if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK && e.key.keysym.sym != SDLK_BACKSPACE)
          break;
        event = {WindowEvent::Kind::Back, {}};
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
          event = {WindowEvent::Kind::Restored, {}};
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          event = {WindowEvent::Kind::FocusGained, {}};
          return true;
        }
        break;
      default: break;
    }
  }
  return false;
}

// 0 stands for unknown: off screen, when the query fails, or when SDL does not know the rate.
int SdlRenderer::refreshRate() const {
  SDL_DisplayMode mode{};
  if (!impl_->window || SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
  return std::max(mode.refresh_rate, 0);
}

bool SdlRenderer::setIcon(const std::filesystem::path& file) {
  if (!impl_->window) return false;
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (!surface) return false;
  SDL_SetWindowIcon(impl_->window, surface);
  // SDL keeps its own copy of the icon, so the loaded surface can go at once.
  SDL_FreeSurface(surface);
  return true;
}

bool SdlRenderer::setClipboardText(const std::string& text) {
  return impl_->window && SDL_SetClipboardText(text.c_str()) == 0;
}

namespace sdl {

Renderer::Impl* createRenderer(const WindowOptions* window, int width, int height,
                               const std::filesystem::path& resourceRoot, std::string* error) {
  return window ? createWindowRenderer(*window, resourceRoot, error)
                : createOffscreenRenderer(width, height, resourceRoot, error);
}

// Fills rgba with tightly packed rows, top row first. On failure the outputs keep their old values
// and the reason goes to error, which must not be null here.
bool readPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    *error = IMG_GetError();
    return false;
  }
  // Whatever pixel format the image was stored in, the copy below can then count on four bytes per
  // pixel.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    *error = SDL_GetError();
    return false;
  }
  width = converted->w;
  height = converted->h;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const auto* pixels = static_cast<const uint8_t*>(converted->pixels);
  // Rows are copied one by one because the surface may pad them: 3 pixels need 12 bytes, but pitch
  // can be larger.
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch), static_cast<size_t>(width) * 4,
                rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(width) * 4));
  SDL_FreeSurface(converted);
  return true;
}

// stride is the distance in bytes between the starts of two rows, so padded images can be written
// as they are. error must point to a string, as it is filled on failure.
bool writePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height, int stride,
              std::string* error) {
  // SDL only reads the pixels here; the surface does not own them.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba),  // NOLINT(cppcoreguidelines-pro-type-const-cast)
                                         width, height, 32, stride, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) *error = SDL_GetError();  // SDL_image reports through SDL's error too
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace sdl

}  // namespace engine
