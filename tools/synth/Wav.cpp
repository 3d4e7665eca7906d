/*
 * Turns float samples into 16-bit PCM, reports their levels and writes them behind a WAV header.
 * measure and writeWav share toPcm, so the clipped count refers to the very values that reach the
 * file. Header fields and samples go through put16 and put32, which emit the low byte first as WAV
 * requires.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace synth {

namespace {

void put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

int16_t toPcm(float v) {
  // 32767 is full scale; anything that reaches it counts as clipped in measure().
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

Levels measure(const Buffer& b) {
  Levels l;
  l.seconds = static_cast<float>(b.size()) / kRate;
  double sum = 0;
  float peak = 0;
  for (float v : b) {
    float m = std::fabs(v);
    peak = std::max(peak, m);
    sum += static_cast<double>(v) * v;
    if (std::abs(toPcm(v)) >= 32767) ++l.clipped;
  }
  // Silent or empty buffers keep the -120 defaults, which avoids log10(0) and a division by zero.
  if (peak > 0) l.peakDb = 20.0f * std::log10(peak);
  if (sum > 0) l.rmsDb = 10.0f * static_cast<float>(std::log10(sum / static_cast<double>(b.size())));
  return l;
}

bool writeWav(const std::filesystem::path& file, const Buffer& b) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (float v : b) put16(out, static_cast<uint16_t>(toPcm(v)));
  return static_cast<bool>(out);
}

std::string describe(const std::string& name, const Levels& l) {
  char line[160];
  std::snprintf(line, sizeof line, "%-20s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %d", name.c_str(),
                l.seconds, l.peakDb, l.rmsDb, l.clipped);
  return line;
}

}  // namespace synth
