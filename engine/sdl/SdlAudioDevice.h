#pragma once
// The SDL2_mixer backend: effects as Mix_Chunk on mixer channels, music as one Mix_Music
// stream. Private to the desktop backend; the rest of the engine uses openAudioDevice().

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // None, with one log line saying why, when SDL's driver is "dummy" or opening fails.
  static std::unique_ptr<SdlAudioDevice> open(int channels, int frequency);
  ~SdlAudioDevice() override;

  std::string_view backendName() const override { return "sdl"; }
  int channelCount() const override { return static_cast<int>(channelScale_.size()); }

  bool loadEffect(std::string_view name, const std::filesystem::path& file) override;
  bool loadMusic(std::string_view name, const std::filesystem::path& file) override;
  bool hasEffect(std::string_view name) const override;
  bool hasMusic(std::string_view name) const override;
  double effectLength(std::string_view name) const override;

  bool playEffect(std::string_view name, float volume) override;
  void setEffectsVolume(float volume) override;
  void setEffectsMuted(bool muted) override;

  void setMusic(std::string_view name, bool loop) override;
  void playMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  void setMusicVolume(float volume) override;
  void setMusicMuted(bool muted) override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const;
  };
  struct MusicDeleter {
    void operator()(Mix_Music* m) const;
  };
  struct Effect {
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    double seconds = 0;
  };

  SdlAudioDevice(int channels, double bytesPerSecond);
  void applyChannelVolume(int channel);
  void applyMusicVolume();
  Mix_Music* currentMusic() const;

  double bytesPerSecond_;  // of the mixer's output format, to turn chunk sizes into time
  std::map<std::string, Effect, std::less<>> effects_;
  std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>, std::less<>> music_;
  std::vector<float> channelScale_;  // each channel's play volume, for later source changes
  float effectsVolume_ = 1;
  bool effectsMuted_ = false;
  std::string musicClip_;
  bool musicLoop_ = false;
  float musicVolume_ = 1;
  bool musicMuted_ = false;
};

}  // namespace engine
