/*
 * Synthesises each sound cue as a Buffer computed sample by sample. A generator renders short
 * layers, through shared helpers such as tone and noiseBurst or a loop of its own, and sums them
 * with mixInto at offsets that at() converts from seconds. Gains inside a generator set the
 * balance between its layers, while the final level comes from peakDb in the effects() table,
 * which the caller applies to the Buffer that make returns. Filters, clipping, echoes and fades
 * run after the layers they must cover are mixed.
 */
#include "Effects.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace synth {

namespace {

float timeAt(size_t i) { return static_cast<float>(i) / kRate; }

// A decaying tone with an optional exponential pitch glide.
Buffer tone(Wave wave, float hz, float hzEnd, float glideSeconds, float attack, float tau, float seconds) {
  Buffer b = silence(seconds);
  Osc osc(wave, wave == Wave::Triangle ? 0.25f : 0.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    // osc.next takes a frequency, not a time, so the phase lives inside osc and runs on while the
    // pitch glides. Each voice needs its own Osc, stepped once per sample.
    b[i] = osc.next(glide(t, hz, hzEnd, glideSeconds)) * pluck(t, attack, tau, seconds);
  }
  return b;
}

// A noise burst through a band-pass whose centre glides from hz to hzEnd.
Buffer noiseBurst(uint32_t seed, float hz, float hzEnd, float glideSeconds, float q, float attack, float tau,
                  float seconds) {
  Buffer b = silence(seconds);
  Noise n(seed);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    b[i] = f.bandpass(n.next(), glide(t, hz, hzEnd, glideSeconds), q) * pluck(t, attack, tau, seconds);
  }
  return b;
}

// Inharmonic partials (ratio, gain, decay) over a fundamental: bells and metal.
Buffer bell(float hz, std::initializer_list<std::array<float, 3>> partials, float seconds) {
  Buffer b = silence(seconds);
  // Both glide ends are equal, so a partial holds its pitch. With hz 610, {2.57, 0.25, 0.07} gives
  // a 1567.7 Hz sine at gain 0.25 with decay 0.07.
  for (const auto& p : partials) mixInto(b, tone(Wave::Sine, hz * p[0], hz * p[0], 0, 0.002f, p[2], seconds), 0, p[1]);
  return b;
}

int at(float seconds) { return sampleCount(seconds); }

Buffer button() {
  Buffer b = tone(Wave::Sine, 1250, 880, 0.03f, 0.001f, 0.022f, 0.09f);
  mixInto(b, noiseBurst(11, 4000, 4000, 0, 0.8f, 0.0005f, 0.003f, 0.012f), 0, 0.4f);
  return b;
}

Buffer coinCollect() {
  // Two quick square notes a fourth apart, the second left to ring.
  Buffer b = tone(Wave::Square, midiHz(83), midiHz(83), 0, 0.002f, 0.2f, 0.075f);
  // Starts at 0.07 s, 5 ms before the first note's 0.075 s run out, so there is no gap between
  // them.
  mixInto(b, tone(Wave::Square, midiHz(88), midiHz(88), 0, 0.002f, 0.11f, 0.3f), at(0.07f));
  Svf f;
  for (float& v : b) v = f.lowpass(v, 5000);
  return b;
}

Buffer reflectWall() {
  Buffer b = tone(Wave::Triangle, 760, 470, 0.05f, 0.001f, 0.06f, 0.22f);
  mixInto(b, tone(Wave::Sine, 1520, 940, 0.05f, 0.001f, 0.03f, 0.12f), 0, 0.3f);
  mixInto(b, noiseBurst(23, 2200, 2200, 0, 1.5f, 0.0005f, 0.006f, 0.02f), 0, 0.6f);
  return b;
}

Buffer cannonShot() {
  Buffer b = tone(Wave::Sine, 150, 42, 0.16f, 0.002f, 0.13f, 0.5f);
  Buffer blast = silence(0.5f);
  Noise n(37);
  Svf f;
  for (size_t i = 0; i < blast.size(); ++i) {
    float t = timeAt(i);
    blast[i] = f.lowpass(n.next(), glide(t, 2600, 260, 0.2f), 0.9f) * pluck(t, 0.001f, 0.07f, 0.5f);
  }
  mixInto(b, blast, 0, 1.4f);
  // Clipping follows the mix so that thump and blast are driven together; raising the blast's gain
  // also changes how hard the sum saturates.
  softClip(b, 1.8f);
  return b;
}

Buffer hitUnNormalClock() {
  // A barrel catching the bullet: a low thump under a short metallic ring.
  Buffer b = tone(Wave::Sine, 230, 105, 0.06f, 0.001f, 0.05f, 0.35f);
  mixInto(b, bell(610, {{1.0f, 0.35f, 0.11f}, {2.57f, 0.25f, 0.07f}, {3.93f, 0.18f, 0.045f}}, 0.35f), 0);
  mixInto(b, noiseBurst(41, 1800, 900, 0.03f, 1.2f, 0.0005f, 0.012f, 0.05f), 0, 0.5f);
  return b;
}

Buffer hitNormalClock() {
  Buffer b = tone(Wave::Sine, 430, 370, 0.04f, 0.001f, 0.035f, 0.2f);
  mixInto(b, noiseBurst(53, 1300, 1300, 0, 3.0f, 0.0005f, 0.02f, 0.08f), 0, 0.7f);
  return b;
}

// Rising arpeggio of plucked notes, each ringing into the next.
Buffer arpeggio(std::initializer_list<int> notes, float step, float tau, float seconds) {
  Buffer b = silence(seconds);
  float start = 0;
  for (int note : notes) {
    // Each note lasts from its start to the end of the buffer, so step times the number of earlier
    // notes must stay below seconds. In passLevel the fourth note starts at 0.27 s and gets 0.63 s
    // of the 0.9 s.
    Buffer n = tone(Wave::Triangle, midiHz(static_cast<float>(note)), midiHz(static_cast<float>(note)), 0, 0.004f, tau,
                    seconds - start);
    mixInto(n, tone(Wave::Sine, midiHz(note + 12.0f), midiHz(note + 12.0f), 0, 0.004f, tau * 0.6f, seconds - start), 0,
            0.25f);
    mixInto(b, n, at(start));
    start += step;
  }
  return b;
}

Buffer passLevel() {
  Buffer b = arpeggio({72, 76, 79, 84}, 0.09f, 0.22f, 0.9f);
  echo(b, 0.13f, 0.3f, 0.25f);
  fadeEdges(b, 0, 0.05f);
  return b;
}

Buffer passLevelWithStar() {
  Buffer b = arpeggio({72, 76, 79, 84, 88, 91}, 0.07f, 0.3f, 1.5f);
  // The held chord and a shower of sparkles mark the star.
  for (int note : {84, 88, 91})
    mixInto(
        b, tone(Wave::Sine, midiHz(static_cast<float>(note)), midiHz(static_cast<float>(note)), 0, 0.01f, 0.45f, 1.05f),
        at(0.45f), 0.3f);
  // One generator supplies both the jitter and the pitch, so reordering the draws changes each
  // sparkle. Starts are 0.06 s apart with at most 0.03 s of jitter, which keeps them in order; the
  // last ends by 1.38 s, inside the 1.5 s buffer.
  Noise r(67);
  for (int k = 0; k < 14; ++k) {
    float start = 0.42f + 0.06f * static_cast<float>(k) + r.uniform(0, 0.03f);
    float hz = r.uniform(2600, 5200);
    mixInto(b, tone(Wave::Sine, hz, hz, 0, 0.001f, 0.04f, 0.15f), at(start), 0.22f * expDecay(start - 0.42f, 0.6f));
  }
  echo(b, 0.11f, 0.3f, 0.2f);
  fadeEdges(b, 0, 0.08f);
  return b;
}

Buffer gameOver() {
  // Four falling notes, the last one long with a sinking vibrato.
  Buffer b = silence(1.25f);
  const float notes[] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    float start = 0.22f * static_cast<float>(k);
    // Notes start every 0.22 s, so the first three, at 0.24 s, overlap the next by 0.02 s. The
    // last starts at 0.66 s and takes the remaining 0.59 s.
    float len = k == 3 ? 1.25f - start : 0.24f;
    Buffer n = silence(len);
    Osc osc(Wave::Saw);
    Svf f;
    for (size_t i = 0; i < n.size(); ++i) {
      float t = timeAt(i);
      // In semitones, because it is added to the note number before midiHz. The wobble grows to
      // 0.4 either way over 0.2 s while the pitch sinks 0.6 per second, about 0.35 by the end of
      // the last note.
      float vib = k == 3 ? std::sin(2 * kPi * 5.5f * t) * 0.4f * std::min(1.0f, t / 0.2f) - t * 0.6f : 0;
      float env =
          k == 3 ? adsr(t, 0.01f, 0.2f, 0.6f, 0.25f, len - 0.25f) : adsr(t, 0.01f, 0.08f, 0.7f, 0.03f, len - 0.03f);
      n[i] = f.lowpass(osc.next(midiHz(notes[k] - 12 + vib)), 1400, 1.2f) * env;
    }
    mixInto(b, n, at(start));
  }
  return b;
}

Buffer cashSound() {
  // The drawer's clank, then the bell: two struck notes with metal overtones.
  Buffer b = noiseBurst(71, 900, 500, 0.03f, 1.5f, 0.0005f, 0.02f, 0.06f);
  mixInto(b, bell(midiHz(96), {{1.0f, 0.5f, 0.28f}, {2.76f, 0.2f, 0.12f}, {5.4f, 0.1f, 0.05f}}, 0.62f), at(0.07f));
  // Four semitones above the first bell; both end at 0.69 s.
  mixInto(b, bell(midiHz(100), {{1.0f, 0.5f, 0.3f}, {2.76f, 0.2f, 0.12f}, {5.4f, 0.1f, 0.05f}}, 0.55f), at(0.14f));
  Noise r(73);
  for (int k = 0; k < 6; ++k) {
    float start = 0.05f + 0.035f * static_cast<float>(k);
    float hz = r.uniform(3000, 4500);
    mixInto(b, tone(Wave::Sine, hz, hz, 0, 0.001f, 0.02f, 0.06f), at(start), 0.15f);
  }
  fadeEdges(b, 0, 0.05f);
  return b;
}

Buffer alertOpenSound() {
  Buffer b = noiseBurst(79, 400, 2600, 0.15f, 2.5f, 0.09f, 0.05f, 0.22f);
  for (float& v : b) v *= 0.5f;
  mixInto(b, tone(Wave::Sine, midiHz(81), midiHz(81), 0, 0.003f, 0.12f, 0.3f), at(0.1f), 0.6f);
  mixInto(b, tone(Wave::Sine, midiHz(88), midiHz(88), 0, 0.003f, 0.14f, 0.3f), at(0.16f), 0.5f);
  return b;
}

Buffer ropePull() {
  // Fibres rubbing: band-passed noise, sweeping up, chopped by an uneven flutter.
  Buffer b = silence(0.45f);
  Noise n(83);
  Svf f, creakFilter;
  Osc creak(Wave::Saw);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    // The t * t term speeds the flutter up, from 28 Hz at the start to 30.7 Hz at 0.45 s. The
    // factor stays between 0.2 and 1, so the noise never cuts out completely.
    float flutter = 0.6f + 0.4f * std::sin(2 * kPi * (28.0f * t + 3.0f * t * t));
    float env = adsr(t, 0.05f, 0.1f, 0.7f, 0.12f, 0.33f);
    float swish = f.bandpass(n.next(), glide(t, 350, 1500, 0.35f), 1.8f) * flutter;
    float c = creakFilter.bandpass(creak.next(glide(t, 85, 120, 0.35f)), 700, 3.0f) * 0.35f;
    b[i] = (swish + c) * env;
  }
  return b;
}

Buffer equipSound() {
  Buffer b = noiseBurst(89, 3500, 3500, 0, 0.9f, 0.0005f, 0.004f, 0.015f);
  mixInto(b, tone(Wave::Sine, 320, 260, 0.03f, 0.001f, 0.03f, 0.1f), 0, 0.6f);
  Buffer chime = tone(Wave::Square, midiHz(79), midiHz(79), 0, 0.002f, 0.07f, 0.09f);
  mixInto(chime, tone(Wave::Square, midiHz(86), midiHz(86), 0, 0.002f, 0.1f, 0.26f), at(0.07f));
  Svf f;
  for (float& v : chime) v = f.lowpass(v, 3200);
  mixInto(b, chime, at(0.03f), 0.45f);
  return b;
}

}  // namespace

const std::vector<Effect>& effects() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. Names must be unique, and differ from backgroundMusic, or one WAV overwrites another.
  static const std::vector<Effect> all = {
      {"button", button, -6},
      {"passLevelWithStar", passLevelWithStar, -1},
      {"passLevel", passLevel, -1.5f},
      {"hitNormalClock", hitNormalClock, -3},
      {"hitUnNormalClock", hitUnNormalClock, -2},
      {"gameOver", gameOver, -2},
      {"cashSound", cashSound, -2},
      {"alertOpenSound", alertOpenSound, -4},
      {"ropePull", ropePull, -4},
      {"equipSound", equipSound, -3},
      {"cannonShot", cannonShot, -1},
      {"coinCollect", coinCollect, -3},
      {"reflectWall", reflectWall, -3},
  };
  return all;
}

}  // namespace synth
