#pragma once
// Sound resources: found by name under the resource folder "Sounds/" (OGG first, then
// WAV), and measured from their headers without decoding.

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class AudioDevice;
class ResourceStore;

struct SoundFileInfo {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;  // 0 for compressed files
  double seconds = 0;
};

// Reads a WAV (PCM) or Ogg Vorbis header from the bytes; none when they are neither.
// Safe on any bytes.
std::optional<SoundFileInfo> parseSoundFile(std::string_view bytes);
// The same for a file; none (and one log line) when it cannot be read or parsed.
std::optional<SoundFileInfo> readSoundFileInfo(const std::filesystem::path& file);

std::optional<std::filesystem::path> findSoundFile(const ResourceStore& resources, std::string_view name);

// Loads the sound `name` into the device as an effect or as music. False, with one log
// line, when there is no such resource or the device refuses it.
bool loadEffectResource(AudioDevice& device, const ResourceStore& resources, std::string_view name);
bool loadMusicResource(AudioDevice& device, const ResourceStore& resources, std::string_view name);

}  // namespace engine
