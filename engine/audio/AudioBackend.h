#pragma once
// The sound device the desktop backend module provides (engine/backends/SdlBackend.h).

#include "engine/audio/AudioDevice.h"

namespace engine {

// The SDL2_mixer device, owned by the caller; null (after one log line saying why) when
// SDL's driver is "dummy" or the device cannot be opened.
inline constexpr const char* kOpenAudioEntry = "openAudio";
using OpenAudioEntry = AudioDevice* (*)(int channels, int frequency);

}  // namespace engine
