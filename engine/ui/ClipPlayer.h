#pragma once
// Plays a recorded clip in its element's rect, at the clip's rate in real time, fitted
// keeping its aspect: after `startDelay` seconds, once or looping (the last frame stays).
// The frames go to the renderer's pixel texture only when the frame shown changes.

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/gif/GifRecorder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ClipPlayer final : public Graphic {
 public:
  void play(std::shared_ptr<const GifClip> clip, float startDelay, bool loop);
  // Shows nothing and lets the clip go.
  void stop();
  bool isPlaying() const { return clip_ != nullptr; }
  const GifClip* clip() const { return clip_.get(); }
  // The frame on screen; none before the start delay has passed.
  std::optional<std::size_t> frameShown() const;

  void update() override;
  void draw(Renderer& renderer, RectF rect, float alpha) override;

 private:
  std::shared_ptr<const GifClip> clip_;
  float delay_ = 0;
  bool loop_ = true;
  double elapsed_ = 0;
  Renderer* renderer_ = nullptr;
  TextureRef texture_;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::optional<std::size_t> uploaded_;
};

}  // namespace engine
