#pragma once
// What a drawing backend provides behind Renderer: one object per target, made by the
// desktop backend module's entries below. The Renderer forwards every call unchanged, so
// each function means what Renderer.h says of its namesake.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct Renderer::Impl {
  virtual ~Impl() = default;

  virtual bool isOffscreen() const = 0;
  virtual SDL_Window* window() const = 0;
  virtual Camera& camera() = 0;
  virtual Vec2 windowToScreen(Vec2 windowPoint) const = 0;
  virtual void beginFrame(Color background, Color letterbox) = 0;
  virtual void endFrame() = 0;

  virtual TextureRef texture(std::string_view resourcePath) = 0;
  virtual Vec2 textureSize(TextureRef texture) const = 0;
  virtual TextureRef pixelTexture(int width, int height) = 0;
  virtual bool setPixels(TextureRef texture, const uint8_t* rgba, int stride) = 0;

  virtual void drawQuad(TextureRef texture, const QuadDraw& quad) = 0;
  virtual void drawQuadCorners(TextureRef texture, Space space, const Vec2 corners[4], Color tint, RectF source,
                               BlendMode blend) = 0;
  virtual void drawNineSlice(TextureRef texture, Space space, RectF dest, const float border[4], float borderScale,
                             Color tint) = 0;
  virtual void fillRect(Space space, RectF rect, Color color) = 0;
  virtual void strokeRect(Space space, RectF rect, Color color, float thickness) = 0;
  virtual void fillCircle(Space space, Vec2 centre, float radius, Color color) = 0;
  virtual void strokeCircle(Space space, Vec2 centre, float radius, Color color, float thickness) = 0;
  virtual void drawLine(Space space, Vec2 from, Vec2 to, Color color, float thickness) = 0;
  virtual void drawText(std::string_view utf8, Space space, Vec2 position, const TextStyle& style) = 0;
  virtual Vec2 measureText(std::string_view utf8, const TextStyle& style) = 0;
  virtual void pushClip(Space space, RectF rect) = 0;
  virtual void popClip() = 0;

  virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  virtual bool savePng(const std::filesystem::path& path) = 0;
  virtual Renderer::Stats stats() const = 0;

  virtual bool pollEvent(WindowEvent& event) = 0;
  virtual int refreshRate() const = 0;
  virtual bool setIcon(const std::filesystem::path& file) = 0;
  virtual bool setClipboardText(const std::string& text) = 0;
};

// The module's entries (engine/backends/SdlBackend.h), by these names.

// A window (`window` set; width and height unused) or an off-screen target of that size.
// Null on failure, with the reason in *error (never null) and a log line.
inline constexpr const char* kCreateRendererEntry = "createRenderer";
using CreateRendererEntry = Renderer::Impl* (*)(const WindowOptions* window, int width, int height,
                                                const std::filesystem::path& resourceRoot, std::string* error);

// PNG files as RGBA8, rows top to bottom; false with the reason in *error (never null).
inline constexpr const char* kReadPngEntry = "readPng";
using ReadPngEntry = bool (*)(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
                              std::string* error);
inline constexpr const char* kWritePngEntry = "writePng";
using WritePngEntry = bool (*)(const std::filesystem::path& file, const uint8_t* rgba, int width, int height,
                               int stride, std::string* error);

}  // namespace engine
