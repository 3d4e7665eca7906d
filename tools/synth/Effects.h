#pragma once
// The game's sound cues, one generator each. Names are the cue names the sound manager
// looks up, so each becomes resources/Sounds/<name>.wav.

#include <vector>

#include "Dsp.h"

namespace synth {

struct Effect {
  const char* name;
  Buffer (*make)();
  float peakDb;  // loudness relative to the other cues: interface clicks sit lower
};

const std::vector<Effect>& effects();

}  // namespace synth
