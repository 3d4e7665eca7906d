/*
 * Forwards drawing, texture, window and event calls to an Impl made by a backend module, whose
 * functions are looked up by name at run time. Between beginSketch() and endSketch() the draw
 * calls fold their arguments into a hash instead of reaching the Impl, so a caller can compare a
 * frame with an earlier one before paying for the real pass. The PNG functions need no renderer
 * and go straight to the module.
 */
#include "engine/render/Renderer.h"

#include <utility>

#include "engine/backends/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/RendererBackend.h"

namespace engine {

namespace {

// The cast is unchecked: pair each name with its own function type, or the call goes through the
// wrong signature.
template <typename Entry>
Entry backendEntry(const char* name, std::string& why) {
  return reinterpret_cast<Entry>(sdlBackendEntry(name, &why));
}

// A null window asks for an off-screen target of width by height. The raw pointer from the entry
// is owned from the return on; a missing entry and a failed create both end as null.
std::unique_ptr<Renderer::Impl> make(const WindowOptions* window, int width, int height,
                                     const std::filesystem::path& root, std::string* error) {
  std::string why;
  Renderer::Impl* impl = nullptr;
  if (auto create = backendEntry<CreateRendererEntry>(kCreateRendererEntry, why)) {
    impl = create(window, width, height, root, &why);
  } else if (!error) {
    // A caller that asks for the reason reports it itself, as its one line.
    logError("render: " + why);
  }
  if (!impl && error) *error = why;
  return std::unique_ptr<Renderer::Impl>(impl);
}

}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Has to be defined where Impl is complete, as unique_ptr deletes it here.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::createWindow(const WindowOptions& options,
                                                 const std::filesystem::path& resourceRoot, std::string* error) {
  auto impl = make(&options, 0, 0, resourceRoot, error);
  // The forwarding methods use impl_ unchecked, so a failure gives no Renderer at all rather than
  // one without an Impl.
  return impl ? std::unique_ptr<Renderer>(new Renderer(std::move(impl))) : nullptr;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height, const std::filesystem::path& resourceRoot,
                                                    std::string* error) {
  // Sides from 1 to 16384 pass; 0 and 16385 are turned down before the backend is asked.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    std::string text = "off-screen size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
    logError("render: " + text);
    if (error) *error = text;
    return nullptr;
  }
  auto impl = make(nullptr, width, height, resourceRoot, error);
  return impl ? std::unique_ptr<Renderer>(new Renderer(std::move(impl))) : nullptr;
}

bool Renderer::isOffscreen() const { return impl_->isOffscreen(); }
SDL_Window* Renderer::window() const { return impl_->window(); }
Camera& Renderer::camera() { return impl_->camera(); }
const Camera& Renderer::camera() const { return impl_->camera(); }
Vec2 Renderer::windowToScreen(Vec2 p) const { return impl_->windowToScreen(p); }
void Renderer::beginFrame(Color background, Color letterbox) {
  if (sketching_) {
    mix(background);
    mix(letterbox);
    // World coordinates stay the same when the camera moves, so without these two a pan could hash
    // as an unchanged frame.
    mix(impl_->camera().position());
    mix(impl_->camera().viewRect());
    return;
  }
  impl_->beginFrame(background, letterbox);
}
void Renderer::endFrame() {
  if (!sketching_) impl_->endFrame();
}

TextureRef Renderer::texture(std::string_view resourcePath) { return impl_->texture(resourcePath); }
Vec2 Renderer::textureSize(TextureRef texture) const { return impl_->textureSize(texture); }
TextureRef Renderer::pixelTexture(int width, int height) { return impl_->pixelTexture(width, height); }
bool Renderer::setPixels(TextureRef texture, const uint8_t* rgba, int stride) {
  // Draw calls hash the texture reference, not its contents, so new pixels are flagged apart. A
  // sketch uploads nothing and returns false, but the flag makes RenderSystem draw the frame, and
  // the repeated call uploads then.
  pixelsChanged_ = true;
  return !sketching_ && impl_->setPixels(texture, rgba, stride);
}

// Whatever affects the picture must be mixed: if a field were left out, a change in it alone would
// leave the old frame on screen.
void Renderer::drawQuad(TextureRef texture, const QuadDraw& q) {
  if (sketching_) {
    // Field by field: the struct has padding after its flags.
    mix(texture);
    mix(q.space);
    mix(q.position);
    mix(q.size);
    mix(q.pivot);
    mix(q.angle);
    mix(q.flipX);
    mix(q.flipY);
    mix(q.tint);
    mix(q.source);
    mix(q.blend);
    return;
  }
  impl_->drawQuad(texture, q);
}
void Renderer::drawQuadCorners(TextureRef texture, Space space, const Vec2 corners[4], Color tint, RectF source,
                               BlendMode blend) {
  if (sketching_) {
    mix(texture);
    mix(space);
    // An array parameter is a pointer, so the size is spelled out; sizeof(corners) would cover
    // just the pointer's bytes.
    mix(corners, sizeof(Vec2) * 4);
    mix(tint);
    mix(source);
    mix(blend);
    return;
  }
  impl_->drawQuadCorners(texture, space, corners, tint, source, blend);
}
void Renderer::drawNineSlice(TextureRef texture, Space space, RectF dest, const float border[4], float borderScale,
                             Color tint) {
  if (sketching_) {
    mix(texture);
    mix(space);
    mix(dest);
    mix(border, sizeof(float) * 4);
    mix(borderScale);
    mix(tint);
    return;
  }
  impl_->drawNineSlice(texture, space, dest, border, borderScale, tint);
}
void Renderer::fillRect(Space space, RectF rect, Color color) {
  if (sketching_) {
    // Tells this kind of call from others with like arguments, and gives popClip() something to
    // hash at all. 1 to 7 are taken; a new kind needs its own number.
    mix(1);
    mix(space);
    mix(rect);
    mix(color);
    return;
  }
  impl_->fillRect(space, rect, color);
}
void Renderer::strokeRect(Space space, RectF rect, Color color, float thickness) {
  if (sketching_) {
    mix(2);
    mix(space);
    mix(rect);
    mix(color);
    mix(thickness);
    return;
  }
  impl_->strokeRect(space, rect, color, thickness);
}
void Renderer::fillCircle(Space space, Vec2 centre, float radius, Color color) {
  if (sketching_) {
    mix(3);
    mix(space);
    mix(centre);
    mix(radius);
    mix(color);
    return;
  }
  impl_->fillCircle(space, centre, radius, color);
}
void Renderer::strokeCircle(Space space, Vec2 centre, float radius, Color color, float thickness) {
  if (sketching_) {
    mix(4);
    mix(space);
    mix(centre);
    mix(radius);
    mix(color);
    mix(thickness);
    return;
  }
  impl_->strokeCircle(space, centre, radius, color, thickness);
}
void Renderer::drawLine(Space space, Vec2 from, Vec2 to, Color color, float thickness) {
  if (sketching_) {
    mix(5);
    mix(space);
    mix(from);
    mix(to);
    mix(color);
    mix(thickness);
    return;
  }
  impl_->drawLine(space, from, to, color, thickness);
}
void Renderer::drawText(std::string_view utf8, Space space, Vec2 position, const TextStyle& style) {
  if (sketching_) {
    // The characters, not the view's address: a reused buffer may hold new text, and equal text
    // may sit elsewhere.
    mix(utf8.data(), utf8.size());
    mix(space);
    mix(position);
    mix(style.size);
    mix(style.weight);
    mix(style.color);
    mix(style.align);
    mix(style.wrapWidth);
    return;
  }
  impl_->drawText(utf8, space, position, style);
}
Vec2 Renderer::measureText(std::string_view utf8, const TextStyle& style) { return impl_->measureText(utf8, style); }
void Renderer::pushClip(Space space, RectF rect) {
  if (sketching_) {
    mix(6);
    mix(space);
    mix(rect);
    return;
  }
  impl_->pushClip(space, rect);
}
void Renderer::popClip() {
  if (sketching_) {
    mix(7);
    return;
  }
  impl_->popClip();
}

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  return !sketching_ && impl_->readPixels(rgba, width, height);
}

// Restarting from the same basis makes two sketches comparable: equal calls in equal order end in
// equal hashes.
void Renderer::beginSketch() {
  sketching_ = true;
  hash_ = 0xcbf29ce484222325ull;
}

// Has to come before the real pass, whose calls would otherwise go on into the hash.
uint64_t Renderer::endSketch() {
  sketching_ = false;
  return hash_;
}

// Reading clears the flag, so a caller that drops the result loses the news of the change.
bool Renderer::takePixelsChanged() { return std::exchange(pixelsChanged_, false); }

// FNV-1a over the bytes of each call's arguments.
void Renderer::mix(const void* data, std::size_t size) {
  // Unsigned bytes matter: a signed 0x80 would widen to 0xffffffffffffff80 and disturb the upper
  // bits. Multiplying after each xor makes order count. 0.0 and -0.0 hash apart, costing at most a
  // needless draw.
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= bytes[i];
    hash_ *= 0x100000001b3ull;
  }
}
bool Renderer::savePng(const std::filesystem::path& path) { return impl_->savePng(path); }
Renderer::Stats Renderer::stats() const { return impl_->stats(); }

bool Renderer::pollEvent(WindowEvent& event) { return impl_->pollEvent(event); }
int Renderer::refreshRate() const { return impl_->refreshRate(); }
bool Renderer::setIcon(const std::filesystem::path& file) { return impl_->setIcon(file); }
bool Renderer::setClipboardText(const std::string& text) { return impl_->setClipboardText(text); }

// The reason comes from whichever step fails, the lookup or the read, and is copied out on failure
// alone; success leaves *error untouched.
bool readPng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string* error) {
  std::string why;
  auto read = backendEntry<ReadPngEntry>(kReadPngEntry, why);
  if (read && read(file, rgba, width, height, &why)) return true;
  if (error) *error = why;
  return false;
}

bool writePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height, int stride,
              std::string* error) {
  std::string why;
  auto write = backendEntry<WritePngEntry>(kWritePngEntry, why);
  if (write && write(file, rgba, width, height, stride, &why)) return true;
  if (error) *error = why;
  return false;
}

}  // namespace engine
