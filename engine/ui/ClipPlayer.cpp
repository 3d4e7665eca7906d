/*
 * Plays a clip's frames into a canvas rectangle. update() only adds up time; draw() derives the
 * frame from it and uploads pixels when that frame changes.
 */
#include "engine/ui/ClipPlayer.h"

#include <algorithm>

#include "engine/core/Services.h"
#include "engine/time/Time.h"

namespace engine {

void ClipPlayer::play(std::shared_ptr<const GifClip> clip, float startDelay, bool loop) {
  // A clip without frames counts as none, which keeps frameShown() from taking a remainder by
  // zero.
  clip_ = clip && clip->frameCount() > 0 ? std::move(clip) : nullptr;
  delay_ = std::max(startDelay, 0.0f);
  loop_ = loop;
  elapsed_ = 0;
  // Forces an upload even if the new clip shows the same frame index as the old one.
  uploaded_.reset();
}

void ClipPlayer::stop() {
  clip_.reset();
  uploaded_.reset();
}

void ClipPlayer::update() {
  // Unscaled, so bullet time does not slow the clip.
  if (clip_) elapsed_ += services().time->unscaledDeltaTime();
}

std::optional<std::size_t> ClipPlayer::frameShown() const {
  if (!clip_ || elapsed_ < delay_) return std::nullopt;
  const auto index = static_cast<std::size_t>((elapsed_ - delay_) * clip_->fps());
  const std::size_t count = clip_->frameCount();
  // At 10 fps, 1.25 s after the delay gives index 12; with 8 frames a loop shows frame 4, a single
  // play holds frame 7.
  return loop_ ? index % count : std::min(index, count - 1);
}

void ClipPlayer::draw(Renderer& renderer, RectF rect, float alpha) {
  const std::optional<std::size_t> shown = frameShown();
  const Color c = drawColor(alpha);
  if (!shown || c.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
  const int w = clip_->width(), h = clip_->height();
  if (renderer_ != &renderer || textureWidth_ != w || textureHeight_ != h) {
    texture_ = renderer.pixelTexture(w, h);
    renderer_ = &renderer;
    textureWidth_ = w;
    textureHeight_ = h;
    uploaded_.reset();
  }
  if (!texture_) return;
  if (uploaded_ != shown) {
    // On failure uploaded_ stays as it was, so the next draw tries again.
    if (!renderer.setPixels(texture_, clip_->frame(*shown).data(), w * 4)) return;
    uploaded_ = shown;
  }
  // The smaller ratio fits the whole frame inside the rect without distortion, centred below.
  const float scale = std::min(rect.w / static_cast<float>(w), rect.h / static_cast<float>(h));
  const float dw = static_cast<float>(w) * scale, dh = static_cast<float>(h) * scale;
  QuadDraw q;
  q.space = Space::Canvas;
  q.position = {rect.x + (rect.w - dw) * 0.5f, rect.y + (rect.h - dh) * 0.5f};
  q.size = {dw, dh};
  q.pivot = {0, 1};  // measured from the art's bottom-left: this is its top-left
  q.tint = c;
  renderer.drawQuad(texture_, q);
}

}  // namespace engine
