/*
 * Builds the particle settings for the game's effects as plain values: each call returns a fresh
 * copy that the caller may alter, and the only shared state is constant tables. One-shot effects
 * start from burst(), which fills in timing, size and a single burst, and then overwrite what
 * differs, so an assignment has to follow the call it overrides. The two looping effects, the
 * bullet trail and bullet time, fill their settings directly. Trails are the only ones driven by
 * data, a table row picked by number.
 */
#include "engine/render/ParticlePresets.h"

#include <array>

namespace engine::particles {
namespace {

// The art's palette (resources/Sprites/README.md).
constexpr Color kInk = Color::hex(0x2b2d42);
constexpr Color kCream = Color::hex(0xfff4d6);
constexpr Color kGold = Color::hex(0xffc93c);
constexpr Color kOrange = Color::hex(0xff8c42);
constexpr Color kRed = Color::hex(0xef476f);
constexpr Color kSky = Color::hex(0x4cc9f0);
constexpr Color kGreen = Color::hex(0x06d6a0);
constexpr Color kPurple = Color::hex(0x9b5de5);
constexpr Color kPink = Color::hex(0xff70a6);

// Common base of the one-shot effects. Lifetimes spread from 60% of the given value up to all of
// it, so 0.4 gives 0.24 to 0.4, and the duration equals the longest life. Particles shrink to a
// fifth of their size unless the caller replaces the curve.
ParticleSettings burst(const char* sprite, int count, float lifetime, FloatRange speed, FloatRange size) {
  ParticleSettings s;
  s.sprite = sprite;
  s.duration = lifetime;
  s.looping = false;
  s.startLifetime = {lifetime * 0.6f, lifetime};
  s.startSpeed = speed;
  s.startSize = size;
  s.bursts = {{0, count}};
  s.sizeOverLifetime = {{0, 1}, {1, 0.2f}};
  return s;
}

// Holds the colour solid for 70% of the life, then lets only alpha fall to zero; keeping the same
// red, green and blue in the last key avoids a shift towards black. A particle living 1 second
// starts to fade at 0.7.
std::vector<GradientKey> fade(Color c) { return {{0, c}, {0.7f, c}, {1, c.withAlpha(0)}}; }

// What differs between trails; bulletTrail() supplies the rest. The size is the largest start
// size, and spin bounds the angular velocity in both directions, so 0 means no turning.
struct Look {
  const char* sprite;
  Color from, to;
  float size, spin;
  BlendMode blend;
};
// One look per trail the store sells, in item order; the count of trails is this table's.
constexpr std::array<Look, 10> kLooks{{
    {"Sprites/Particles/glow", kGold, kOrange, 0.22f, 0, BlendMode::Additive},
    {"Sprites/Particles/bubble", kSky, kSky, 0.16f, 0, BlendMode::Alpha},
    {"Sprites/Particles/star", kGold, kCream, 0.2f, 180, BlendMode::Alpha},
    {"Sprites/Particles/heart", kPink, kRed, 0.18f, 0, BlendMode::Alpha},
    {"Sprites/Particles/diamond", kGreen, kSky, 0.16f, 90, BlendMode::Alpha},
    {"Sprites/Particles/confetti", kPurple, kGold, 0.14f, 360, BlendMode::Alpha},
    {"Sprites/Particles/smoke", kCream, Color::hex(0xb8c0d0), 0.24f, 40, BlendMode::Alpha},
    {"Sprites/Particles/spark", kPurple, kPink, 0.2f, 0, BlendMode::Additive},
    // Starts sky, not white: the store's cream slot shows a trail in its first colour.
    {"Sprites/Particles/snowflake", kSky, Color::white(), 0.2f, 120, BlendMode::Alpha},
    {"Sprites/Particles/leaf", kGreen, kGold, 0.18f, 220, BlendMode::Alpha},
}};

}  // namespace

int bulletTrailCount() { return static_cast<int>(kLooks.size()); }

// Numbers run from 0 to bulletTrailCount() - 1. Anything outside, such as -1 or 10 with ten rows,
// falls back to the first look rather than reading past the table.
ParticleSettings bulletTrail(int number) {
  const Look& l = kLooks[number >= 0 && number < bulletTrailCount() ? number : 0];
  ParticleSettings s;
  s.sprite = l.sprite;
  s.looping = true;
  s.duration = 1;
  // Elapsed time alone emits nothing with a zero rate.
  s.emissionRate = 0;
  s.startLifetime = {0.35f, 0.5f};
  s.startSpeed = {0.05f, 0.3f};
  s.startSize = {l.size * 0.8f, l.size};
  s.startRotation = {0, 360};
  s.angularVelocity = {-l.spin, l.spin};
  s.sizeOverLifetime = {{0, 1}, {1, 0.1f}};
  // The middle key lies on the straight line between the two colours, so the hue moves evenly over
  // the whole life while alpha stays at 1 until 0.6 and only then drops.
  s.colorOverLifetime = {{0, l.from}, {0.6f, lerp(l.from, l.to, 0.6f)}, {1, l.to.withAlpha(0)}};
  s.radius = 0.03f;
  s.blend = l.blend;
  s.sortingLayer = SortingLayer::Default;
  s.orderInLayer = -10;  // under the bullet
  s.maxParticles = 64;
  return s;
}

ParticleSettings barrelImpact() {
  ParticleSettings s = burst("Sprites/Particles/spark", 14, 0.4f, {2, 4.5f}, {0.12f, 0.2f});
  s.alignToVelocity = true;
  s.drag = 4;
  s.radius = 0.35f;
  s.colorOverLifetime = fade(kGold);
  s.blend = BlendMode::Additive;
  return s;
}

ParticleSettings muzzleFlash() {
  ParticleSettings s = burst("Sprites/Particles/smoke", 8, 0.35f, {1.5f, 3}, {0.18f, 0.3f});
  s.shape = EmitterShape::Cone;
  s.coneAngle = 20;
  s.drag = 6;
  s.startRotation = {0, 360};
  // Replaces the shrinking curve: puffs swell from 0.6 to 1.4 times their start size, so the
  // largest goes from 0.18 to 0.42.
  s.sizeOverLifetime = {{0, 0.6f}, {1, 1.4f}};
  s.colorOverLifetime = {{0, kCream}, {0.3f, kGold}, {1, kOrange.withAlpha(0)}};
  return s;
}

ParticleSettings completeCircuit() {
  // With zero speed the rings stay where they appear and only grow, from 0.6 to 1.92.
  ParticleSettings s = burst("Sprites/Particles/ring", 2, 0.5f, {0, 0}, {0.6f, 0.6f});
  s.startLifetime = {0.5f};
  s.sizeOverLifetime = {{0, 1}, {1, 3.2f}};
  s.colorOverLifetime = fade(kGreen);
  // Adds to the burst already set, so a third ring follows the first two after 0.15.
  s.bursts.push_back({0.15f, 1});
  return s;
}

ParticleSettings passLevel() {
  ParticleSettings s = burst("Sprites/Particles/confetti", 50, 1.6f, {3, 6}, {0.12f, 0.2f});
  s.gravity = 5;
  s.drag = 1.2f;
  s.startRotation = {0, 360};
  s.angularVelocity = {-360, 360};
  // Drops the shrinking curve that burst() set.
  s.sizeOverLifetime = {};
  s.colorOverLifetime = fade(kSky);
  s.startColor = Color::white();
  return s;
}

// Keeps the motion of passLevel() but replaces timing and bursts as a whole: 40 particles at once
// and 30 more at 0.35, in place of the single 50. Changes to gravity, drag or spin there carry
// over to here.
ParticleSettings passLevelWithStar() {
  ParticleSettings s = passLevel();
  s.sprite = "Sprites/Particles/star";
  s.duration = 2.2f;
  s.startLifetime = {1.4f, 2.2f};
  s.bursts = {{0, 40}, {0.35f, 30}};
  s.colorOverLifetime = {{0, kGold}, {0.5f, kCream}, {1, kGold.withAlpha(0)}};
  return s;
}

ParticleSettings gameOver() {
  ParticleSettings s = burst("Sprites/Particles/smoke", 26, 1.4f, {0.5f, 2.2f}, {0.3f, 0.55f});
  s.shape = EmitterShape::Cone;
  s.coneAngle = 70;
  s.radius = 1.2f;
  s.gravity = -0.5f;  // cone points up; a light lift keeps it puffy, not a fountain
  s.startRotation = {0, 360};
  s.angularVelocity = {-60, 60};
  s.sizeOverLifetime = {{0, 0.5f}, {1, 1.3f}};
  s.colorOverLifetime = {{0, kInk.withAlpha(0.8f)}, {1, kInk.withAlpha(0)}};
  return s;
}

ParticleSettings death() {
  ParticleSettings s = burst("Sprites/Particles/spark", 18, 0.5f, {2.5f, 5}, {0.14f, 0.24f});
  s.alignToVelocity = true;
  s.drag = 3;
  s.colorOverLifetime = {{0, kCream}, {0.25f, kRed}, {1, kRed.withAlpha(0)}};
  s.blend = BlendMode::Additive;
  return s;
}

ParticleSettings starCollected() {
  ParticleSettings s = burst("Sprites/Particles/star", 12, 0.7f, {1.5f, 3.5f}, {0.14f, 0.24f});
  s.drag = 2.5f;
  s.angularVelocity = {-270, 270};
  s.colorOverLifetime = fade(kGold);
  return s;
}

ParticleSettings gemBlast() {
  ParticleSettings s = burst("Sprites/Particles/gem_shard", 14, 0.7f, {2, 4}, {0.12f, 0.2f});
  s.drag = 2;
  s.gravity = 3;
  s.startRotation = {0, 360};
  s.angularVelocity = {-300, 300};
  s.colorOverLifetime = {{0, Color::white()}, {0.6f, kSky}, {1, kSky.withAlpha(0)}};
  return s;
}

ParticleSettings bulletTime() {
  ParticleSettings s;
  s.sprite = "Sprites/Particles/glow";
  s.looping = true;
  s.duration = 1;
  s.emissionRate = 24;
  s.radius = 0.75f;
  s.startLifetime = {0.6f, 1};
  // Negative speed runs against the emission direction. Even the fastest, longest-lived particle
  // covers at most 0.6 at this speed, less than the 0.75 radius.
  s.startSpeed = {-0.6f, -0.3f};  // drawn in towards the clock
  s.startSize = {0.1f, 0.18f};
  s.colorOverLifetime = {{0, kSky.withAlpha(0)}, {0.3f, kSky}, {1, kPurple.withAlpha(0)}};
  s.blend = BlendMode::Additive;
  return s;
}

}  // namespace engine::particles
