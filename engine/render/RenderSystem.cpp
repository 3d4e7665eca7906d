/*
 * Turns the loaded scenes into a picture once a frame. render() advances the particle systems,
 * then drawFrame() hands collect()'s sorted list and the overlays to the renderer. With skipping
 * on, drawFrame() first runs as a sketch that is merely hashed, and again for real when something
 * changed. Handles arrive through the scene callbacks and drop out, once null, during these
 * passes.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace engine {

// The search covers objects already present, the attach callback later ones. The callbacks capture
// this, so it must outlive them.
RenderSystem::RenderSystem(SceneManager& scenes, Time& time, Renderer* renderer)
    : scenes_(scenes), time_(time), renderer_(renderer) {
  items_.reserve(512);
  // Sprites and particle systems are noted as they are added, so the passes never search
  // the scenes; those of a scene that goes read as null and drop out.
  scenes_.forEachScene([this](Scene& scene) {
    std::vector<SpriteRenderer*> sprites;
    scene.findObjectsOfType(sprites, true);
    sprites_.insert(sprites_.end(), sprites.begin(), sprites.end());
    std::vector<ParticleSystem*> found;
    scene.findObjectsOfType(found, true);
    particles_.insert(particles_.end(), found.begin(), found.end());
  });
  scenes_.onComponentAttached([this](Component& c) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&c))
      sprites_.emplace_back(s);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c))
      particles_.emplace_back(p);
  });
  // Looked up once a scene is loaded, not every frame.
  scenes_.onSceneLoaded([this](Scene& scene) {
    // The loaded scene's own camera wins over a persistent one. With neither, the view returns to
    // the origin instead of staying where the last camera left it.
    mainCamera_ = scene.findWithTag("MainCamera");
    if (!mainCamera_) mainCamera_ = scenes_.persistentScene().findWithTag("MainCamera");
    if (!mainCamera_ && renderer_) renderer_->camera().setPosition({0, 0});
  });
}

void RenderSystem::render() {
  advanceParticles(time_.deltaTime());
  if (!renderer_ || (drawWhen_ && !drawWhen_())) return;
  if (GameObject* cam = mainCamera_.get()) renderer_->camera().setPosition(cam->transform().position().xy());
  if (skipUnchanged_) {
    // The frame walked once without drawing: if it would look as the last one drawn, the
    // screen already shows it.
    renderer_->beginSketch();
    // Overlays run here and again in the real pass, so they must issue the same calls both times.
    drawFrame();
    const uint64_t look = renderer_->endSketch();
    // Read after the sketch, so that a setPixels() made during it counts; reading also clears the
    // flag.
    const bool newPixels = renderer_->takePixelsChanged();
    if (look == lastLook_ && !newPixels && !drawNext_) {
      ++framesSkipped_;
      return;
    }
    lastLook_ = look;
    drawNext_ = false;
  }
  drawFrame();
}

void RenderSystem::drawFrame() {
  renderer_->beginFrame(background_);
  drawWorld(*renderer_);
  for (auto& o : overlays_) o(*renderer_);
  renderer_->endFrame();
}

void RenderSystem::advanceParticles(float dt) {
  // Each system runs on its own state alone, so the order of the list does not matter.
  size_t kept = 0;
  // Compacts in place while stepping: from [A, null, B], A stays in slot 0, B moves to slot 1 and
  // the resize cuts the list to 2. Disabled or inactive systems keep their slot.
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* p = particles_[i].get();
    if (!p) continue;
    if (kept != i) particles_[kept] = std::move(particles_[i]);
    ++kept;
    if (p->enabled() && p->gameObject().activeInHierarchy()) p->simulate(dt);
  }
  particles_.resize(kept);
}

const std::vector<RenderSystem::Item>& RenderSystem::collect() {
  items_.clear();
  // Sprites that went drop out here; particle systems in advanceParticles.
  std::erase_if(sprites_, [](const Handle<SpriteRenderer>& h) { return !h; });
  // Runs on from sprites to particle systems, so no two items share a number and the unstable sort
  // below has no ties.
  uint32_t seq = 0;
  for (const Handle<SpriteRenderer>& h : sprites_) {
    const SpriteRenderer* s = h.get();
    const GameObject& go = s->gameObject();
    const uint32_t at = seq++;
    if (go.activeInHierarchy() && !go.destroyPending() && s->visible() && !s->sprite().empty() && s->color().a > 0)
      items_.push_back({static_cast<int>(s->sortingLayer()), s->orderInLayer(), scenes_.walkRank(go), at, s, nullptr});
  }
  for (const Handle<ParticleSystem>& h : particles_) {
    const ParticleSystem* p = h.get();
    const uint32_t at = seq++;
    if (!p) continue;
    const GameObject& go = p->gameObject();
    if (go.activeInHierarchy() && !go.destroyPending() && p->enabled() && !p->particles().empty())
      items_.push_back(
          {static_cast<int>(p->settings.sortingLayer), p->settings.orderInLayer, scenes_.walkRank(go), at, nullptr, p});
  }
  // A plain sort: std::stable_sort asks the heap for a buffer every frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // Components of one object share a rank, so seq decides: at equal layer and order its sprite
    // draws before its particle system.
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.rank != b.rank ? a.rank < b.rank : a.seq < b.seq;
  });
  return items_;
}

void RenderSystem::drawWorld(Renderer& r) {
  for (const Item& item : collect()) {
    if (item.sprite) drawSprite(r, *item.sprite);
    if (item.particles) drawParticles(r, *item.particles);
  }
}

void RenderSystem::drawSprite(Renderer& r, const SpriteRenderer& s) {
  TextureRef tex = s.textureFor(r);
  if (!tex) return;
  const Transform& t = s.transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 scale = t.lossyScale();
  Vec2 size = s.size(), pivot = s.pivot();
  const Vec2 art[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vec2 corners[4];
  for (int i = 0; i < 4; ++i) {
    // Measured from the pivot before rotating, so the sprite turns about it: pivot (0.5, 0.5),
    // size 2 by 1 and scale 1 put art corner (1, 1) at (1, 0.5).
    Vec3 local{(art[i].x - pivot.x) * size.x * scale.x, (art[i].y - pivot.y) * size.y * scale.y, 0};
    corners[i] = (pos + rot * local).xy();
  }
  RectF src{0, 0, 1, 1};
  // A flip starts at the far edge with a negative extent; the flipY line keeps x and w, so both
  // flips combine.
  if (s.flipX()) src = {1, 0, -1, 1};
  if (s.flipY()) src = {src.x, 1, src.w, -1};
  r.drawQuadCorners(tex, Space::World, corners, s.color(), src, s.blend());
}

void RenderSystem::drawParticles(Renderer& r, const ParticleSystem& p) {
  TextureRef tex = r.texture(p.settings.sprite);
  if (!tex) return;
  QuadDraw q;
  q.space = Space::World;
  q.blend = p.settings.blend;
  for (const Particle& part : p.particles()) {
    float size = p.sizeAt(part);
    if (size <= 0) continue;
    q.position = part.position;
    q.size = {size, size};
    q.tint = p.colorAt(part);
    q.angle = part.rotation;
    // atan2 measures from +x, but angle 0 points the sprite up: velocity (0, 3) gives 90 - 90 = 0
    // and (3, 0) gives -90. Near zero speed the heading means nothing, and the particle's own
    // rotation stands.
    if (p.settings.alignToVelocity && part.velocity.sqrLength() > 1e-8f)
      q.angle = std::atan2(part.velocity.y, part.velocity.x) * kRadToDeg - 90;
    r.drawQuad(tex, q);
  }
}

}  // namespace engine
