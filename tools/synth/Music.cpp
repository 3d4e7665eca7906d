/*
 * Renders the whole music loop into a single mono track. backgroundMusic walks the bars in order
 * and, for each, calls the instrument functions, which render one note or chord into a buffer of
 * their own and add it to the track at a start time in seconds. Chords drive the pad, bass and
 * arpeggio, while the lead has its own tables. Notes may ring past the end of the track, and the
 * last steps wrap that tail round to the beginning.
 */
#include "Music.h"

#include <array>
#include <cmath>

namespace synth {

namespace {

constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBars = 16;
constexpr float kBar = 4 * kBeat;
constexpr float kLength = kBars * kBar;

// Root note (MIDI) and chord tones of each bar: I-V-vi-IV twice, then vi-IV-I-V and
// IV-V-I-V, whose last V leads back into the first bar's I.
struct Chord {
  int root;
  std::array<int, 3> tones;
};
// The tones are voiced to stay within 59 to 69, so chord changes move each voice only a little:
// from C to G, 60 goes to 59, 64 to 62, and 67 stays.
constexpr Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}};
constexpr std::array<Chord, kBars> kChords = {C, G, Am, F, C, G, Am, F, Am, F, C, G, F, G, C, G};

// Lead line in eighth notes (0 = rest), over bars 5-8 and 13-16.
constexpr std::array<std::array<int, 8>, 4> kLeadA = {{{76, 79, 84, 79, 76, 0, 74, 76},
                                                       {74, 79, 83, 79, 74, 0, 71, 74},
                                                       {72, 76, 81, 76, 72, 0, 71, 72},
                                                       {69, 72, 77, 81, 79, 0, 76, 74}}};
constexpr std::array<std::array<int, 8>, 4> kLeadB = {{{77, 0, 76, 77, 81, 0, 79, 77},
                                                       {79, 0, 77, 79, 83, 0, 81, 79},
                                                       {84, 0, 83, 84, 79, 76, 72, 76},
                                                       {74, 0, 79, 0, 71, 74, 79, 83}}};

float timeAt(size_t i) { return static_cast<float>(i) / kRate; }

// Each instrument renders one note into the track at `start` seconds.
void kick(Buffer& track, float start) {
  Buffer b = silence(0.3f);
  Osc o(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    b[i] = o.next(glide(t, 130, 45, 0.08f)) * pluck(t, 0.001f, 0.1f, 0.3f);
  }
  mixInto(track, b, sampleCount(start), 0.9f);
}

void snare(Buffer& track, float start, uint32_t seed) {
  Buffer b = silence(0.25f);
  Noise n(seed);
  Svf f;
  Osc body(Wave::Triangle, 0.25f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    b[i] = f.bandpass(n.next(), 1900, 0.9f) * pluck(t, 0.001f, 0.07f, 0.25f) +
           0.5f * body.next(glide(t, 220, 170, 0.03f)) * pluck(t, 0.001f, 0.04f, 0.25f);
  }
  mixInto(track, b, sampleCount(start), 0.45f);
}

void hat(Buffer& track, float start, float gain, uint32_t seed) {
  Buffer b = silence(0.06f);
  Noise n(seed);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) b[i] = f.highpass(n.next(), 7000) * pluck(timeAt(i), 0.0005f, 0.015f, 0.06f);
  mixInto(track, b, sampleCount(start), gain);
}

void bass(Buffer& track, float start, int note, float seconds) {
  Buffer b = silence(seconds);
  Osc o(Wave::Saw);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    // The cutoff falls from its highest value towards 250 Hz, so each note opens bright and
    // darkens quickly.
    float cutoff = 250 + 900 * expDecay(t, 0.06f);
    b[i] = f.lowpass(o.next(midiHz(static_cast<float>(note))), cutoff, 1.1f) *
           adsr(t, 0.005f, 0.1f, 0.6f, 0.03f, seconds - 0.03f);
  }
  mixInto(track, b, sampleCount(start), 0.5f);
}

void pluckNote(Buffer& track, float start, int note, float gain) {
  Buffer b = silence(0.4f);
  Osc o(Wave::Square);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    b[i] = f.lowpass(o.next(midiHz(static_cast<float>(note))), 1200 + 2500 * expDecay(t, 0.05f)) *
           pluck(t, 0.002f, 0.12f, 0.4f);
  }
  mixInto(track, b, sampleCount(start), gain);
}

// `seconds` is when the release starts, and the extra 0.3 s of buffer holds its tail. A call with
// 1.9 s thus sounds for 2.2 s and overlaps the next 2 s bar by 0.2 s.
void pad(Buffer& track, float start, const Chord& chord, float seconds) {
  Buffer b = silence(seconds + 0.3f);
  for (int note : chord.tones) {
    // Two slightly detuned voices per tone for width in mono.
    for (float detune : {-0.06f, 0.06f}) {
      Osc o(Wave::Triangle, 0.25f);
      for (size_t i = 0; i < b.size(); ++i)
        b[i] += o.next(midiHz(static_cast<float>(note) + detune)) * adsr(timeAt(i), 0.15f, 0.3f, 0.7f, 0.3f, seconds);
    }
  }
  mixInto(track, b, sampleCount(start), 0.06f);
}

void lead(Buffer& track, float start, int note, float seconds) {
  Buffer b = silence(seconds + 0.1f);
  Osc o(Wave::Square), sub(Wave::Triangle, 0.25f);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeAt(i);
    float vib = 0.12f * std::sin(2 * kPi * 5.0f * t) * std::min(1.0f, t / 0.15f);
    float hz = midiHz(static_cast<float>(note) + vib);
    float v = 0.6f * o.next(hz) + 0.6f * sub.next(hz);
    b[i] = f.lowpass(v, 2600, 0.9f) * adsr(t, 0.01f, 0.08f, 0.7f, 0.08f, seconds);
  }
  mixInto(track, b, sampleCount(start), 0.22f);
}

// A zero after a note lengthens that note instead of silencing it; only a zero at the start of a
// row would be silent. In the first row of kLeadA, the 76 at index 4 is followed by one zero, so
// len is 2 and the note gets 2 * 0.25 - 0.03 = 0.47 s.
void leadLine(Buffer& track, float barStart, const std::array<int, 8>& notes) {
  for (size_t k = 0; k < notes.size(); ++k) {
    if (!notes[k]) continue;
    size_t len = 1;
    while (k + len < notes.size() && !notes[k + len]) ++len;
    lead(track, barStart + kBeat / 2 * static_cast<float>(k), notes[k], kBeat / 2 * static_cast<float>(len) - 0.03f);
  }
}

}  // namespace

Buffer backgroundMusic() {
  Buffer track = silence(kLength);
  // Each snare and hat takes the next seed, so no two hits share one. Adding or removing a hit
  // shifts the seeds of all later ones.
  uint32_t seed = 101;
  for (int bar = 0; bar < kBars; ++bar) {
    float t0 = kBar * static_cast<float>(bar);
    const Chord& chord = kChords[static_cast<size_t>(bar)];
    pad(track, t0, chord, kBar - 0.1f);
    for (int beat = 0; beat < 4; ++beat) {
      float tb = t0 + kBeat * static_cast<float>(beat);
      if (beat == 0 || beat == 2) kick(track, tb);
      if (beat == 1 || beat == 3) snare(track, tb, seed++);
      hat(track, tb, 0.12f, seed++);
      hat(track, tb + kBeat / 2, 0.2f, seed++);
      // Octave-bouncing eighths in the bass.
      bass(track, tb, chord.root, kBeat / 2 - 0.02f);
      bass(track, tb + kBeat / 2, chord.root + 12, kBeat / 2 - 0.02f);
    }
    if (bar % 4 == 3) kick(track, t0 + 3.5f * kBeat);  // push into the next phrase
    // Sixteenth-note arpeggio of the chord, quieter where the lead sings.
    bool leadBar = (bar >= 4 && bar < 8) || bar >= 12;
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int s = 0; s < 16; ++s) {
      // The second half of the bar repeats the pattern an octave up: C gives 60 64 67 64 60 67 64
      // 67, then 72 76 79 76 and so on.
      int note = chord.tones[static_cast<size_t>(pattern[s % 8])] + (s >= 8 ? 12 : 0);
      pluckNote(track, t0 + kBeat / 4 * static_cast<float>(s), note, leadBar ? 0.07f : 0.11f);
    }
    if (bar >= 4 && bar < 8) leadLine(track, t0, kLeadA[static_cast<size_t>(bar - 4)]);
    if (bar >= 12) leadLine(track, t0, kLeadB[static_cast<size_t>(bar - 12)]);
  }
  // Fold what rings past the end back onto the start, so the loop has no seam.
  size_t n = static_cast<size_t>(sampleCount(kLength));
  // This must come before resize, which drops the tail. The longest overhang is the last arpeggio
  // note, from 31.875 s to 32.275 s, so 0.275 s lands on the start.
  for (size_t i = n; i < track.size(); ++i) track[i - n] += track[i];
  track.resize(n);
  // Clipping comes after the fold, so the start is limited with the tail already added.
  softClip(track, 1.2f);
  return track;
}

}  // namespace synth
