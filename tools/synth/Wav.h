#pragma once
// Writes 16-bit mono PCM WAV files and measures what was written, since the files cannot
// be listened to where they are made: levels, clipping and length are checked by number.

#include <filesystem>
#include <string>

#include "Dsp.h"

namespace synth {

struct Levels {
  float seconds = 0;
  float peakDb = -120;  // dBFS of the largest sample
  float rmsDb = -120;
  int clipped = 0;  // samples at full scale
};

Levels measure(const Buffer& b);
// False when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const Buffer& b);
std::string describe(const std::string& name, const Levels& l);

}  // namespace synth
