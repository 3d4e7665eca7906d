#pragma once
// An audio device without output. It loads clip headers (so lengths and bad files behave
// as on the real device) and records every call and the state it would have, for tests
// and headless runs. Its plays end at once, so it never runs out of channels.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
 public:
  struct EffectPlay {
    std::string name;
    float volume;  // the play's own volume, before the source volume
  };
  struct MusicSource {
    std::string clip;
    bool loop = false;
    bool playing = false;  // started and not stopped (paused counts as playing)
    bool paused = false;
    float volume = 1;
    bool muted = false;
  };

  explicit NullAudioDevice(int channels = 32) : channels_(channels) {}

  std::string_view backendName() const override { return "null"; }
  int channelCount() const override { return channels_; }

  bool loadEffect(std::string_view name, const std::filesystem::path& file) override;
  bool loadMusic(std::string_view name, const std::filesystem::path& file) override;
  bool hasEffect(std::string_view name) const override;
  bool hasMusic(std::string_view name) const override;
  double effectLength(std::string_view name) const override;
  // Registers a clip without a file (tests).
  void addEffect(std::string name, double seconds) { effects_[std::move(name)] = seconds; }
  void addMusic(std::string name) { music_[std::move(name)] = 0; }

  bool playEffect(std::string_view name, float volume) override;
  void setEffectsVolume(float volume) override { effectsVolume_ = clampVolume(volume); }
  void setEffectsMuted(bool muted) override { effectsMuted_ = muted; }

  void setMusic(std::string_view name, bool loop) override;
  void playMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void stopMusic() override;
  void setMusicVolume(float volume) override { musicSource_.volume = clampVolume(volume); }
  void setMusicMuted(bool muted) override { musicSource_.muted = muted; }

  const std::vector<EffectPlay>& effectPlays() const { return plays_; }
  // "play", "pause", "resume", "stop", in call order.
  const std::vector<std::string>& musicCalls() const { return musicCalls_; }
  const MusicSource& music() const { return musicSource_; }
  float effectsVolume() const { return effectsVolume_; }
  bool effectsMuted() const { return effectsMuted_; }
  void clearRecord() {
    plays_.clear();
    musicCalls_.clear();
  }

 private:
  int channels_;
  std::map<std::string, double, std::less<>> effects_;
  std::map<std::string, double, std::less<>> music_;
  std::vector<EffectPlay> plays_;
  std::vector<std::string> musicCalls_;
  MusicSource musicSource_;
  float effectsVolume_ = 1;
  bool effectsMuted_ = false;
};

}  // namespace engine
