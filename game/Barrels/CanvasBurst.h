#pragma once
// A short burst of sparks drawn by the canvas, for effects that must show over menu panels:
// the canvas cannot draw world particle systems. Play() sends `count` sparks outwards from
// the element's centre; they slow, shrink and fade over `lifetime` seconds of game time.
// The spread is fixed (even angles with a set wobble), so every burst looks the same and
// no randomness of the game is spent. Nothing is allocated after creation.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace game {

class CanvasBurst final : public engine::Graphic {
 public:
  std::string sprite = "Sprites/Particles/star";
  int count = 10;
  float lifetime = 0.45f;  // seconds
  float reach = 170;       // canvas pixels a spark travels
  float size = 54;         // canvas pixels at the start

  void Play();
  bool isPlaying() const { return age_ < lifetime; }

  void awake() override;
  void update() override;
  void draw(engine::Renderer& renderer, engine::RectF rect, float alpha) override;

 private:
  float age_ = 1e9f;  // idle until played
  engine::TextureRef texture_;
  engine::Renderer* textureFor_ = nullptr;
};

}  // namespace game
