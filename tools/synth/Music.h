#pragma once
// The background music: an upbeat loop whose end runs seamlessly into its start.

#include "Dsp.h"

namespace synth {

// 16 bars at 120 beats a minute: 32 s.
Buffer backgroundMusic();

}  // namespace synth
