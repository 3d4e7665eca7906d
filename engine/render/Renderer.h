#pragma once
// The low-level drawing API. One drawing path (SDL_Renderer + SDL_RenderGeometry) serves
// two targets: a resizable high-DPI window with vsync, and an off-screen software surface
// of any size that works with no display (SDL_VIDEODRIVER=dummy) and can be saved as PNG.
// Everything is drawn into the letterboxed 9:16 view of camera().
//
// A frame: beginFrame(), any draw calls, endFrame(). Draws are batched per texture and
// flushed on a change of texture, blend or clip; steady frames allocate nothing.
// Coordinates are in a Space: World (units, y up), Canvas (UI reference pixels over the
// view, 1080 x 1920, y down) or Screen (target pixels, y down). A RectF's (x, y) is its
// smallest corner in that space: bottom-left in World, top-left in Canvas and Screen.
// Angles are degrees, counter-clockwise as the player sees it, in every space.
// This header includes no SDL, so code above the engine can hold a Renderer*; the drawing
// itself is the desktop backend module's, loaded when the first renderer is made.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"

struct SDL_Window;

namespace engine {

enum class Space { World, Canvas, Screen };
enum class BlendMode { Alpha, Additive };
enum class FontWeight { Regular, Bold };
enum class TextAlign { Left, Center, Right };

// A loaded texture; 0 is none. Valid for the renderer's lifetime.
struct TextureRef {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TextureRef&) const = default;
};

struct QuadDraw {
  Space space = Space::World;
  Vec2 position;           // where the pivot lands
  Vec2 size{1, 1};         // full width and height, in the space's units
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom-left corner of the art
  float angle = 0;
  bool flipX = false, flipY = false;
  Color tint;
  RectF source{0, 0, 1, 1};  // fraction of the texture, origin top-left
  BlendMode blend = BlendMode::Alpha;
};

struct TextStyle {
  float size = 48;  // line height in the space's units (canvas pixels for UI)
  FontWeight weight = FontWeight::Regular;
  Color color;
  TextAlign align = TextAlign::Left;
  float wrapWidth = 0;  // break lines at this width; 0 keeps one line per '\n'
};

struct WindowOptions {
  std::string title = "Vantorix";
  int width = 540, height = 960;  // window points; portrait by default
  bool vsync = true;
};

// What the window tells the game. Points are window points (see windowToScreen).
struct WindowEvent {
  enum class Kind { Quit, Press, Release, Move, Back, Restored, FocusGained };
  Kind kind = Kind::Quit;
  Vec2 point;  // Press, Release and Move: the left button's pointer
};

class Renderer {
 public:
  // `resourceRoot` holds sprites: a path "Sprites/clock" is Sprites/clock.svg (or .png).
  // Failure (the backend module among the reasons): null, a log line, and the reason in
  // *error when given.
  static std::unique_ptr<Renderer> createWindow(const WindowOptions& options, const std::filesystem::path& resourceRoot,
                                                std::string* error = nullptr);
  static std::unique_ptr<Renderer> createOffscreen(int width, int height, const std::filesystem::path& resourceRoot,
                                                   std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool isOffscreen() const;
  SDL_Window* window() const;  // null off-screen
  Camera& camera();
  const Camera& camera() const;
  // Window points to screen pixels (they differ on high-DPI displays).
  Vec2 windowToScreen(Vec2 windowPoint) const;

  // Clears the whole target to `letterbox`, then the view to `background`.
  void beginFrame(Color background = Color::black(), Color letterbox = Color::black());
  // Flushes; presents the window.
  void endFrame();

  // --- textures -----------------------------------------------------------------------
  // Loads and caches by resource path; an SVG is rasterised again at the pixel size it is
  // drawn at (in steps, cached). Missing or broken art: none, logged once per path.
  TextureRef texture(std::string_view resourcePath);
  // Natural size of the art in pixels (an SVG's own width and height); (0, 0) for none.
  Vec2 textureSize(TextureRef texture) const;
  // A texture whose RGBA8 pixels the caller sets (a recorded clip's frames); none when it
  // cannot be made. Lives as long as the renderer.
  TextureRef pixelTexture(int width, int height);
  // Replaces all its pixels (rows `stride` bytes apart, top row first); false for a
  // texture that is not a pixel texture.
  bool setPixels(TextureRef texture, const uint8_t* rgba, int stride);

  // --- drawing ------------------------------------------------------------------------
  void drawQuad(TextureRef texture, const QuadDraw& quad);
  // Corners bottom-left, bottom-right, top-right, top-left of the art; uv from `source`.
  void drawQuadCorners(TextureRef texture, Space space, const Vec2 corners[4], Color tint, RectF source = {0, 0, 1, 1},
                       BlendMode blend = BlendMode::Alpha);
  // A texture stretched over `dest` keeping its corners: `border` is left, top, right,
  // bottom in texture pixels of its natural size, drawn `borderScale` space units a pixel.
  void drawNineSlice(TextureRef texture, Space space, RectF dest, const float border[4], float borderScale, Color tint);
  void fillRect(Space space, RectF rect, Color color);
  void strokeRect(Space space, RectF rect, Color color, float thickness);
  void fillCircle(Space space, Vec2 centre, float radius, Color color);
  void strokeCircle(Space space, Vec2 centre, float radius, Color color, float thickness);
  // A straight stroke from `from` to `to`, `thickness` space units wide, square ends.
  void drawLine(Space space, Vec2 from, Vec2 to, Color color, float thickness);

  // --- text (DejaVu Sans, UTF-8) ------------------------------------------------------
  // `position` is the top-left (Left), top-centre (Center) or top-right (Right) of the
  // text box; in World space "top" is +y.
  void drawText(std::string_view utf8, Space space, Vec2 position, const TextStyle& style);
  // Size of the text box in the style's units.
  Vec2 measureText(std::string_view utf8, const TextStyle& style);

  // --- clipping -----------------------------------------------------------------------
  // Nested clips intersect; popClip restores the previous one.
  void pushClip(Space space, RectF rect);
  void popClip();

  // --- output -------------------------------------------------------------------------
  // The last frame's view as RGBA bytes, rows top to bottom; false when unreadable.
  bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  // Writes the view (not the letterbox) of the last frame; false and a log line on error.
  bool savePng(const std::filesystem::path& path);

  // --- the window (nothing off-screen) -----------------------------------------------
  // The next pending event; false when there is none.
  bool pollEvent(WindowEvent& event);
  // The display's refresh rate in Hz; 0 when it does not say.
  int refreshRate() const;
  // The window's icon from an image file; false when it cannot be read.
  bool setIcon(const std::filesystem::path& file);
  // Puts the text on the system clipboard; false off-screen or when that fails.
  bool setClipboardText(const std::string& text);

  // --- frames that would look the same -------------------------------------------------
  // Between beginSketch and endSketch nothing is drawn: each call only adds its arguments
  // to a hash, which endSketch returns. A frame whose sketch hashes as the last drawn one,
  // while no pixel texture got new pixels, looks the same and need not be drawn again.
  // (readPixels fails and setPixels uploads nothing while sketching.)
  void beginSketch();
  uint64_t endSketch();
  bool sketching() const { return sketching_; }
  // Whether a pixel texture was given new pixels (or asked to be) since the last call.
  bool takePixelsChanged();

  // Statistics of the last finished frame, for benchmarks and tests.
  struct Stats {
    int batches = 0;  // geometry submissions
    int quads = 0;
    int rasters = 0;  // SVG rasterisations so far
  };
  Stats stats() const;

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  void mix(const void* data, std::size_t size);
  template <class T>
  void mix(const T& value) {
    mix(&value, sizeof value);
  }
  bool sketching_ = false;
  bool pixelsChanged_ = false;
  uint64_t hash_ = 0;
};

}  // namespace engine
