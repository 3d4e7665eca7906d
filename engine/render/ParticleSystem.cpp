#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

float evaluate(const std::vector<CurveKey>& keys, float t) {
  if (keys.empty()) return 1;
  if (t <= keys.front().t) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      float f = span > 0 ? (t - keys[i - 1].t) / span : 1;
      return lerp(keys[i - 1].value, keys[i].value, f);
    }
  return keys.back().value;
}

Color evaluate(const std::vector<GradientKey>& keys, float t) {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().t) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      float span = keys[i].t - keys[i - 1].t;
      float f = span > 0 ? (t - keys[i - 1].t) / span : 1;
      return lerp(keys[i - 1].color, keys[i].color, f);
    }
  return keys.back().color;
}

}  // namespace

float ParticleSystem::random01() {
  // splitmix64: small, fast and the same on every platform.
  uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::onEnable() {
  if (settings.playOnAwake) {
    clear();
    play();
  }
}

void ParticleSystem::play() {
  rng_ = settings.seed;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  wasEmitting_ = false;
  // Bursts at time 0 leave on the first step.
  lastEmitter_ = transform().position().xy();
}

void ParticleSystem::stop() { playing_ = false; }

bool ParticleSystem::isEmitting() const { return playing_ && (settings.looping || time_ < settings.duration); }

void ParticleSystem::emit(int count) {
  Vec2 at = transform().position().xy();
  emitterAngle_ = transform().rotation().zAngle() - 90;  // heading of the up axis, from +y
  for (int i = 0; i < count; ++i) spawn(at, 0);
}

void ParticleSystem::spawn(Vec2 at, float preAge) {
  if (static_cast<int>(particles_.size()) >= std::max(settings.maxParticles, 0)) return;
  Particle p;
  float dirDeg;
  Vec2 offset;
  float r = settings.radius * std::sqrt(random01());
  float a = random01() * 2 * kPi;
  if (settings.shape == EmitterShape::Circle) {
    offset = {std::cos(a) * r, std::sin(a) * r};
    dirDeg = a * kRadToDeg;
    if (r <= 0) dirDeg = random01() * 360;
  } else {
    offset = {std::cos(a) * r, std::sin(a) * r};
    dirDeg = 90 + emitterAngle_ + (random01() * 2 - 1) * settings.coneAngle;
  }
  float speed = range(settings.startSpeed);
  Vec2 dir{std::cos(dirDeg * kDegToRad), std::sin(dirDeg * kDegToRad)};
  p.position = at + offset;
  p.velocity = dir * speed;
  p.lifetime = std::max(range(settings.startLifetime), 1e-3f);
  p.size = range(settings.startSize);
  p.rotation = range(settings.startRotation);
  p.angularVelocity = range(settings.angularVelocity);
  p.color = settings.startColor;
  particles_.push_back(p);
  if (preAge > 0) {
    Particle& q = particles_.back();
    q.age = preAge;
    q.position += q.velocity * preAge;
  }
}

void ParticleSystem::simulate(float dt) {
  if (!(dt > 0)) return;
  Vec2 emitter = transform().position().xy();
  emitterAngle_ = transform().rotation().zAngle() - 90;

  // Age first, so particles born this step start at their own sub-step age.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings.gravity * dt;
    if (settings.drag > 0) p.velocity = p.velocity * std::max(0.0f, 1 - settings.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());

  if (playing_) {
    float cycle = std::max(settings.duration, 1e-3f);
    float left = dt;
    // One pass per cycle crossed, so a looping system's bursts fire every cycle.
    for (int pass = 0; pass < 64 && left > 0; ++pass) {
      float t0 = time_;
      bool emitting = settings.looping || t0 < cycle;
      bool wraps = settings.looping && t0 + left >= cycle;
      float t1 = wraps ? cycle : t0 + left;
      if (emitting) emitSpan(emitter, t0, t1);
      // Float sums may never reach the cycle end exactly: a wrap consumes it by definition.
      left = wraps ? left - (cycle - t0) : 0;
      time_ = wraps ? 0 : t1;
      if (left < 1e-7f) break;
    }
    if (!settings.looping && time_ >= cycle) {
      wasEmitting_ = false;
      if (particles_.empty()) playing_ = false;
    }
  }
  lastEmitter_ = emitter;
}

void ParticleSystem::emitSpan(Vec2 emitter, float t0, float t1) {
  float span = t1 - t0;
  float cycle = std::max(settings.duration, 1e-3f);
  for (const Burst& b : settings.bursts) {
    // Time 0 counts at the start of a cycle; every other burst when its moment is passed.
    bool crossed = (b.time > t0 && b.time <= t1) || (t0 == 0 && b.time <= 0);
    if (crossed && b.time < cycle)
      for (int i = 0; i < b.count; ++i) spawn(emitter, t1 - std::max(b.time, 0.0f));
  }
  float rate = settings.emissionRate;
  if (rate <= 0) {
    emitDebt_ = 0;
    wasEmitting_ = false;
    return;
  }
  // Along the emitter's path this step, so a fast emitter leaves an even line; a system
  // that just began emitting (a trail handed to a new bullet) starts where it is.
  Vec2 from = wasEmitting_ ? lastEmitter_ : emitter;
  emitDebt_ += rate * span;
  int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    float f = (static_cast<float>(i) + 1) / static_cast<float>(n);
    spawn(from + (emitter - from) * f, (1 - f) * span);
  }
  wasEmitting_ = true;
}

float ParticleSystem::sizeAt(const Particle& p) const {
  return p.size * evaluate(settings.sizeOverLifetime, p.age / p.lifetime);
}

Color ParticleSystem::colorAt(const Particle& p) const {
  return p.color * evaluate(settings.colorOverLifetime, p.age / p.lifetime);
}

}  // namespace engine
