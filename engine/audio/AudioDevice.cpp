/*
 * Chooses the sound output: the null device when audio is disabled, otherwise the one the desktop
 * backend opens, with the null device again as the fallback. Callers therefore get a usable device
 * on each of these paths, not a null pointer.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/backends/SdlBackend.h"
#include "engine/core/Log.h"

namespace engine {

// std::clamp would let NaN through, so finiteness is tested first; infinity also becomes 0, not 1.
float clampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

std::unique_ptr<AudioDevice> openAudioDevice(const AudioOptions& options) {
  int channels = std::max(1, options.channels);
  if (!options.enabled) {
    logInfo("audio: disabled, sounds are not played");
    return std::make_unique<NullAudioDevice>(channels);
  }
  std::string why;
  if (auto open = reinterpret_cast<OpenAudioEntry>(sdlBackendEntry(kOpenAudioEntry, &why))) {
    // When the entry returns null it has logged the reason itself, so control falls through
    // silently.
    if (AudioDevice* device = open(channels, options.frequency)) return std::unique_ptr<AudioDevice>(device);
  } else {
    logWarn("audio: " + why + "; sounds are not played");
  }
  return std::make_unique<NullAudioDevice>(channels);
}

}  // namespace engine
