/*
 * Converts durations, notes and decibels to sample counts, frequencies and gains, and generates
 * and shapes mono sample buffers. Oscillators, noise and filters advance their own state by one
 * sample per call, so each voice needs its own object, while envelopes depend only on their
 * arguments. The buffer functions work in place, and mixInto is the one that can lengthen its
 * target.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

int sampleCount(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }

Buffer silence(float seconds) { return Buffer(static_cast<size_t>(sampleCount(seconds)), 0.0f); }

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }

// The state must never be 0, since the shifts would keep it there; the constructor replaces a zero
// seed with 1.
float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float Noise::uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

namespace {

// Residual that smooths a unit step at phase 0 over one sample.
float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

}  // namespace

float Osc::next(float hz) {
  // At most half a turn per sample, so one subtraction is enough to wrap the phase.
  float dt = std::clamp(hz / kRate, 0.0f, 0.5f);
  float t = phase_;
  float out = 0;
  switch (wave_) {
    case Wave::Sine: out = std::sin(2.0f * kPi * t); break;
    case Wave::Saw: out = 2.0f * t - 1.0f - polyBlep(t, dt); break;
    case Wave::Square: {
      // The second term smooths the falling edge, half a turn after the rising one.
      out = (t < 0.5f ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(std::fmod(t + 0.5f, 1.0f), dt);
      break;
    }
    case Wave::Triangle:
      // Its harmonics fall as 1/n^2, so the naive shape aliases too little to matter.
      out = 1.0f - 4.0f * std::fabs(t - 0.5f);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return out;
}

float expDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }

float pluck(float t, float attack, float tau, float length) {
  if (t < 0 || t >= length) return 0.0f;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float fade = std::min(1.0f, (length - t) / 0.01f);
  return a * std::exp(-std::max(0.0f, t - attack) / tau) * fade;
}

// Release starts from the level reached at noteLength, even in mid-attack: a = 0.1 and noteLength
// = 0.05 release from 0.5.
float adsr(float t, float a, float d, float s, float r, float noteLength) {
  if (t < 0) return 0.0f;
  auto held = [&](float x) {
    if (x < a) return x / a;
    if (x < a + d) return 1.0f - (1.0f - s) * (x - a) / d;
    return s;
  };
  if (t < noteLength) return held(t);
  float rel = t - noteLength;
  return rel >= r ? 0.0f : held(noteLength) * (1.0f - rel / r);
}

// Equal times give equal ratios: 200 to 800 passes 400 halfway. Both ends must be nonzero and of
// the same sign.
float glide(float t, float a, float b, float seconds) {
  if (t >= seconds || seconds <= 0) return b;
  return a * std::pow(b / a, std::max(0.0f, t) / seconds);
}

Svf::Out Svf::process(float x, float hz, float q) {
  // The clamp keeps tan away from its pole at half the sample rate.
  float g = std::tan(kPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate);
  float k = 1.0f / q;
  float a1 = 1.0f / (1.0f + g * (g + k));
  float a2 = g * a1;
  float a3 = g * a2;
  float v3 = x - ic2_;
  float v1 = a1 * ic1_ + a2 * v3;
  float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

void mixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
  // A negative offset drops the whole source, not just the part before the start.
  if (offset < 0) return;
  size_t end = static_cast<size_t>(offset) + src.size();
  if (dst.size() < end) dst.resize(end, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(offset) + i] += gain * src[i];
}

void normalize(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : b) v *= peak / m;
}

void softClip(Buffer& b, float drive) {
  float norm = std::tanh(drive);
  for (float& v : b) v = std::tanh(drive * v) / norm;
}

// Repeats come from the dry signal plus earlier repeats: feedback 0.5 and mix 0.5 give 0.5, then
// 0.25. The buffer keeps its length, so later repeats are cut off.
void echo(Buffer& b, float seconds, float feedback, float mix) {
  size_t d = static_cast<size_t>(sampleCount(seconds));
  if (d == 0) return;
  Buffer wet(b.size(), 0.0f);
  for (size_t i = d; i < b.size(); ++i) wet[i] = b[i - d] + feedback * wet[i - d];
  for (size_t i = 0; i < b.size(); ++i) b[i] += mix * wet[i];
}

// The outermost samples become exactly 0. Fades longer than the buffer are shortened to it, and
// where both overlap their gains multiply.
void fadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  size_t in = std::min(b.size(), static_cast<size_t>(sampleCount(inSeconds)));
  size_t out = std::min(b.size(), static_cast<size_t>(sampleCount(outSeconds)));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace synth
