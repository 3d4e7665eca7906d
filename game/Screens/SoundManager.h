#pragma once
// The game's sounds: effects by named cue, the background music, and the four audio
// preferences (muted, music on, music volume, effects volume). One instance lives for the
// whole run; a later one destroys itself at creation and restarts the kept one's music.
// It also holds the persistent time-limited gem-level controller for the HUD and menu.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace engine {
class AudioDevice;
class PreferenceStore;
}  // namespace engine

namespace game {

class TimeGemsController;

enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

// A cue: the clip it plays and how many plays of it are sounding now.
struct Sound {
  explicit Sound(std::string cueName) : name(cueName), clip(std::move(cueName)) {}
  std::string name;  // the cue's name, as traces report it
  std::string clip;  // sound resource under "Sounds/"
  int simultaneousPlayCount = 0;
};

class SoundManager : public engine::Behaviour {
 public:
  static constexpr std::string_view MUTE_PREF_KEY = "MutePreference";
  static constexpr int MUTED = 1;
  static constexpr int UN_MUTED = 0;
  static constexpr std::string_view MUSIC_PREF_KEY = "MusicPreference";
  static constexpr int MUSIC_ON = 1;
  static constexpr int MUSIC_OFF = 0;
  static constexpr std::string_view MUSIC_VOLUME_PREF_KEY = "MusicVolumePreference";
  static constexpr std::string_view SFX_VOLUME_PREF_KEY = "SfxVolumePreference";

  // Scene data.
  engine::Handle<TimeGemsController> gemsController;
  int maxSimultaneousSounds = 7;
  Sound button{"button"};
  Sound passLevelWithStar{"passLevelWithStar"};
  Sound passLevel{"passLevel"};
  Sound hitNormalClock{"hitNormalClock"};
  Sound hitUnNormalClock{"hitUnNormalClock"};
  Sound gameOver{"gameOver"};
  Sound cashSound{"cashSound"};
  Sound alertOpenSound{"alertOpenSound"};
  Sound ropePull{"ropePull"};
  Sound equipSound{"equipSound"};
  Sound cannonShot{"cannonShot"};
  Sound coinCollect{"coinCollect"};
  Sound reflectWall{"reflectWall"};
  // The music source's clip and loop flag.
  std::string musicClip = "backgroundMusic";
  bool musicLoop = true;
  // Effects play through the music source, so the mute switch silences them too.
  bool sfxSharesMusicSource = true;

  // Raised when the switch changes: muted, and music on.
  static inline engine::Event<bool> MuteStatusChanged;
  static inline engine::Event<bool> MusicStatusChanged;

  PlayingState musicState = PlayingState::Stopped;

  // The surviving instance; null before the first one is created and after it is gone.
  static SoundManager* Instance() { return instance_.get(); }
  TimeGemsController* GemsController() const { return gemsController.get(); }
  Sound& CannonShoot() { return cannonShot; }
  Sound& CoinCollected() { return coinCollect; }
  Sound& ReflectWall() { return reflectWall; }
  // The cue of that field name, or null.
  Sound* FindCue(std::string_view cue);

  // Plays one cue once, unless maxSimultaneousSounds plays of it are still counted; a
  // play's count is released after 70 % of its clip, in game time.
  void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1);
  // By cue name; an unknown name is logged and plays nothing.
  void PlaySound(std::string_view cue, bool autoScaleVolume = true, float maxVolumeScale = 1);

  void PlayMusic(std::string_view music, bool loop);
  void PauseMusic();
  void ResumeMusic();
  void StopMusic();

  bool IsMuted() const;
  bool IsMusicOff() const;
  void ToggleMute();
  void ToggleMusic();
  void SetMute(bool isMuted);

  void SetMainMusicVolume(float volume);
  void SetSFXVolume(float volume);
  float GetMainMusicVolume();
  float GetSFXVolume();

  void awake() override;
  void start() override;

 private:
  engine::Routine playRoutine(Sound& sound, bool autoScaleVolume, float maxVolumeScale);
  void loadClips();
  void startMusicFromStoredVolumes();
  float effectVolume(const Sound& sound, bool autoScaleVolume, float maxVolumeScale) const;
  float storedVolume(std::string_view key, float whenAbsent) const;
  engine::AudioDevice* audio() const;
  engine::PreferenceStore* prefs() const;

  static inline engine::Handle<SoundManager> instance_;
};

}  // namespace game
