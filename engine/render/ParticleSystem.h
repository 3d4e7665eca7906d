#pragma once
// A particle emitter simulated in world space and game time. Each system draws from its
// own random stream, reseeded from `settings.seed` on every play(), so an effect never
// touches the game's randomness and replays the same way each time.
// Plays on enable when `playOnAwake` is set; advanced by the render system.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct CurveKey {
  float t = 0;  // fraction of the particle's life
  float value = 1;
};
struct GradientKey {
  float t = 0;
  Color color;
};
struct Burst {
  float time = 0;  // seconds into the cycle
  int count = 1;
};

enum class EmitterShape {
  Circle,  // from a disc of `radius`, flying outwards in every direction
  Cone,    // from a disc of `radius`, flying along the emitter's up axis, `coneAngle` wide
};

struct ParticleSettings {
  std::string sprite = "Sprites/Particles/glow";
  float duration = 1;  // seconds of one cycle
  bool looping = false;
  bool playOnAwake = true;
  FloatRange startLifetime{1};
  FloatRange startSpeed{2};
  FloatRange startSize{0.2f};     // world units
  FloatRange startRotation{0};    // degrees
  FloatRange angularVelocity{0};  // degrees a second
  bool alignToVelocity = false;   // sprite's up axis along the flight
  Color startColor;
  std::vector<CurveKey> sizeOverLifetime;      // multiplies startSize; empty keeps it
  std::vector<GradientKey> colorOverLifetime;  // multiplies startColor; empty keeps it
  float gravity = 0;                           // world units a second², downwards
  float drag = 0;                              // fraction of speed lost a second
  EmitterShape shape = EmitterShape::Circle;
  float radius = 0;
  float coneAngle = 25;    // half-angle, degrees
  float emissionRate = 0;  // particles a second of game time
  std::vector<Burst> bursts;
  int maxParticles = 200;
  SortingLayer sortingLayer = SortingLayer::Foreground;
  int orderInLayer = 0;
  BlendMode blend = BlendMode::Alpha;
  uint64_t seed = 0x7a1c0ffee;
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, lifetime = 1;
  float size = 1, rotation = 0, angularVelocity = 0;
  Color color;
};

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(ParticleSettings settings) : settings(std::move(settings)) {}

  ParticleSettings settings;

  // Starts a cycle from the beginning; particles still alive stay.
  void play();
  // Stops emitting; live particles fade out as they would.
  void stop();
  void clear() { particles_.clear(); }
  void stopAndClear() {
    stop();
    clear();
  }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  float emissionRate() const { return settings.emissionRate; }
  void setEmissionRate(float perSecond) { settings.emissionRate = perSecond < 0 ? 0 : perSecond; }
  // Emits `count` particles at once, now.
  void emit(int count);

  // Advances by `dt` seconds of game time. Called by the render system; tests call it.
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age, for drawing.
  float sizeAt(const Particle& p) const;
  Color colorAt(const Particle& p) const;
  float cycleTime() const { return time_; }

  void onEnable() override;

 private:
  float random01();
  float range(FloatRange r) { return r.min + (r.max - r.min) * random01(); }
  void spawn(Vec2 at, float preAge);
  void emitSpan(Vec2 emitter, float t0, float t1);

  std::vector<Particle> particles_;
  uint64_t rng_ = 0;
  bool playing_ = false;
  bool wasEmitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  Vec2 lastEmitter_;
  float emitterAngle_ = 0;
};

}  // namespace engine
