#pragma once
// Draws every loaded scene: in render() it advances particle systems by the frame's scaled
// time, collects the visible sprites and particle systems of active objects, sorts them by
// (sorting layer, order in layer, creation order) and draws them through the camera, then
// the overlays (the UI canvas) on top. Without a renderer (headless) particles still
// advance, so effects end the same way, and nothing is drawn.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class Renderer;
class SceneManager;
class Scene;
class SpriteRenderer;
class ParticleSystem;
class Time;

class RenderSystem : public FrameSystem {
 public:
  RenderSystem(SceneManager& scenes, Time& time, Renderer* renderer);

  using Overlay = std::function<void(Renderer&)>;
  // Drawn after the world, in the order added.
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
  void setBackground(Color c) { background_ = c; }
  // Draws only the frames this says yes to (headless runs that keep a few pictures); empty
  // draws every frame.
  void setDrawWhen(std::function<bool()> when) { drawWhen_ = std::move(when); }
  // A frame that would look exactly as the last one drawn is not drawn again (a still
  // menu costs next to nothing); requestDraw() draws the next one whatever it looks like
  // (the window was uncovered). Off by default.
  void setSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
  void requestDraw() { drawNext_ = true; }
  long framesSkipped() const { return framesSkipped_; }
  Color background() const { return background_; }

  void render() override;

  // The world's draw list in draw order; exactly one pointer of an item is set.
  struct Item {
    int layer = 0, order = 0;
    // Ties go by the scenes' walk of their objects, then by the order the components came.
    uint64_t rank = 0;
    uint32_t seq = 0;
    const SpriteRenderer* sprite = nullptr;
    const ParticleSystem* particles = nullptr;
  };
  const std::vector<Item>& collect();
  void advanceParticles(float dt);
  void drawWorld(Renderer& renderer);

 private:
  void drawSprite(Renderer& r, const SpriteRenderer& s);
  void drawParticles(Renderer& r, const ParticleSystem& p);

  SceneManager& scenes_;
  Time& time_;
  Renderer* renderer_;
  // The object tagged "MainCamera" of the loaded scene; the view follows it (camera shake).
  Handle<GameObject> mainCamera_;
  Color background_ = Color::hex(0x1b1e33);
  std::vector<Overlay> overlays_;
  std::function<bool()> drawWhen_;
  bool skipUnchanged_ = false, drawNext_ = true;
  uint64_t lastLook_ = 0;
  long framesSkipped_ = 0;
  void drawFrame();
  std::vector<Item> items_;
  // Every sprite and particle system of the loaded scenes, in the order they were added:
  // the draw list is made from them without a search or a cast.
  std::vector<Handle<SpriteRenderer>> sprites_;
  std::vector<Handle<ParticleSystem>> particles_;
};

}  // namespace engine
