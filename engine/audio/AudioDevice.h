#pragma once
// The sound output the game plays through: one effects source for overlapping one-shot
// plays and one music source. Clips are loaded once by name and then referred to by it.
// Volumes are 0..1 (out-of-range values are clamped, non-finite ones read as 0).
// Main thread only. Backends: SDL2_mixer, and a null one that plays nothing but keeps
// every call, for headless runs and tests.

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // "sdl" or "null".
  virtual std::string_view backendName() const = 0;
  // Effects that can sound at once; a play beyond that is dropped.
  virtual int channelCount() const = 0;

  // Loads (or replaces) a clip under `name` from an OGG or WAV file. False, with one log
  // line, when the file cannot be read or decoded; the previous clip of that name stays.
  virtual bool loadEffect(std::string_view name, const std::filesystem::path& file) = 0;
  virtual bool loadMusic(std::string_view name, const std::filesystem::path& file) = 0;
  virtual bool hasEffect(std::string_view name) const = 0;
  virtual bool hasMusic(std::string_view name) const = 0;
  // Seconds; 0 for an unknown clip.
  virtual double effectLength(std::string_view name) const = 0;

  // Effects source. A play's volume scales the source volume; plays overlap. False when
  // the clip is unknown or no channel is free.
  virtual bool playEffect(std::string_view name, float volume) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual void setEffectsMuted(bool muted) = 0;

  // Music source: holds one clip. setMusic does not start it; playMusic starts it from
  // the beginning; pause and resume keep the position; resume of a source that is not
  // paused does nothing. A muted source keeps playing, silently.
  virtual void setMusic(std::string_view name, bool loop) = 0;
  virtual void playMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void stopMusic() = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual void setMusicMuted(bool muted) = 0;
};

struct AudioOptions {
  bool enabled = true;  // false: the null device, without touching SDL (headless runs)
  int channels = 32;    // enough for several cues at their overlap limit
  int frequency = 44100;
};

// The SDL2_mixer device, or the null device (with one log line saying why) when audio is
// disabled, SDL's audio driver is "dummy" (CI), or the device cannot be opened. The
// mixer is process-wide: keep one device open at a time.
std::unique_ptr<AudioDevice> openAudioDevice(const AudioOptions& options = {});

// The volume rule of every backend.
float clampVolume(float volume);

}  // namespace engine
