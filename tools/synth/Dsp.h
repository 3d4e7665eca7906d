#pragma once
// The building blocks of the sound generator: oscillators, noise, envelopes and filters,
// all at one fixed sample rate and all deterministic, so regenerating gives the same bytes.

#include <cstdint>
#include <vector>

namespace synth {

// Effects and music alike: mono at 22050 Hz keeps the shipped files small, and the
// cues have little above 10 kHz.
inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

int sampleCount(float seconds);
Buffer silence(float seconds);
float midiHz(float note);
float dbGain(float db);

// White noise in [-1, 1] from a fixed seed (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
  float next();
  float uniform(float lo, float hi);

 private:
  uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

// A phase-accumulating oscillator; the frequency may change every sample. Square and saw
// are band-limited with PolyBLEP, since at this rate a naive edge aliases audibly.
class Osc {
 public:
  explicit Osc(Wave wave, float phase = 0) : wave_(wave), phase_(phase) {}
  float next(float hz);

 private:
  Wave wave_;
  float phase_;  // in turns, [0, 1)
};

// Envelopes, as functions of the time since the note began.
float expDecay(float t, float tau);
// Linear attack, then exponential decay; zero after `length` with a short fade so no
// note ends in a click.
float pluck(float t, float attack, float tau, float length);
// Attack, decay to sustain, release at noteLength.
float adsr(float t, float a, float d, float s, float r, float noteLength);
// Exponential glide from a to b over `seconds`, then b.
float glide(float t, float a, float b, float seconds);

// Topology-preserving state-variable filter (stable when the cutoff moves per sample).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float x, float hz, float q);
  float lowpass(float x, float hz, float q = 0.707f) { return process(x, hz, q).low; }
  float bandpass(float x, float hz, float q = 2.0f) { return process(x, hz, q).band; }
  float highpass(float x, float hz, float q = 0.707f) { return process(x, hz, q).high; }

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Adds src into dst starting at sample `offset`, growing dst when needed.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1);
// Scales so the largest magnitude is `peak` (no-op on silence).
void normalize(Buffer& b, float peak);
// A gentle saturator for punch without hard clipping.
void softClip(Buffer& b, float drive);
// Feedback delay, for a little space on short jingles.
void echo(Buffer& b, float seconds, float feedback, float mix);
// Short fades at both ends so files start and stop at rest.
void fadeEdges(Buffer& b, float inSeconds, float outSeconds);

}  // namespace synth
