/*
 * Plays cues and music through the audio device and keeps volumes and the mute and music switches
 * in the preference store. The first manager to awake survives scene loads, loads its clips and
 * starts the music; a later one removes itself and has the survivor restart it. Each cue runs as a
 * routine that holds one of a limited number of slots for part of its clip. The music switch
 * pauses and resumes through musicState, while mute is applied to the device separately. A missing
 * device or store is tolerated by falling back to defaults or skipping the call.
 */
#include "game/Screens/SoundManager.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/storage/PreferenceStore.h"

namespace game {

namespace {

// FindCue and loadClips both walk this table, so a Sound member left out of it is neither found by
// name nor loaded here.
constexpr Sound SoundManager::*kCues[] = {
    &SoundManager::button,         &SoundManager::passLevelWithStar, &SoundManager::passLevel,
    &SoundManager::hitNormalClock, &SoundManager::hitUnNormalClock,  &SoundManager::gameOver,
    &SoundManager::cashSound,      &SoundManager::alertOpenSound,    &SoundManager::ropePull,
    &SoundManager::equipSound,     &SoundManager::cannonShot,        &SoundManager::coinCollect,
    &SoundManager::reflectWall,
};

// A cue's count is released after this share of its clip, so a quick run of the same cue
// overlaps its tails instead of waiting for each to end.
constexpr double kReleaseShare = 0.7;

// Sliders and stored values should be 0..1; anything else is clamped with one log line.
float checkedVolume(float volume, std::string_view what) {
  if (std::isfinite(volume) && volume >= 0 && volume <= 1) return volume;
  // Infinity and NaN become full volume, because they must not reach the device or the store; a
  // finite value such as 1.5 is clamped.
  float fixed = std::isfinite(volume) ? engine::clampVolume(volume) : 1.0f;
  engine::logWarn("sound: " + std::string(what) + " " + std::to_string(volume) + " is not a volume in 0..1; using " +
                  std::to_string(fixed));
  return fixed;
}

}  // namespace

engine::AudioDevice* SoundManager::audio() const { return services().audio; }

engine::PreferenceStore* SoundManager::prefs() const { return services().prefs; }

Sound* SoundManager::FindCue(std::string_view cue) {
  for (auto member : kCues)
    if ((this->*member).name == cue) return &(this->*member);
  return nullptr;
}

void SoundManager::awake() {
  if (SoundManager* kept = Instance(); kept && kept != this) {
    // Gone at once as far as the game can tell: an inactive object is neither found nor
    // run, and it is removed at the end of the frame. (Destroying it outright here would
    // free this behaviour while the engine is still calling it.)
    gameObject().setActive(false);
    scene().destroy(gameObject());
    // The survivor's clips are already loaded, so only the volumes are applied again and its music
    // restarted.
    kept->startMusicFromStoredVolumes();
    return;
  }
  instance_ = this;
  services().scenes->keepAcrossLoads(gameObject());
  if (!prefs()) engine::logWarn("sound: no preference store; audio settings are not kept");
  loadClips();
  startMusicFromStoredVolumes();
}

// Awake sets volumes but not the mute, so the stored mute reaches the device here.
void SoundManager::start() { SetMute(IsMuted()); }

void SoundManager::loadClips() {
  engine::AudioDevice* a = audio();
  if (!a) return;
  const engine::ResourceStore* res = services().resources;
  if (!res) engine::logWarn("sound: no resource store; cues and music stay silent");
  if (res) {
    for (auto member : kCues) {
      const std::string& clip = (this->*member).clip;
      // Clips the device already holds are skipped.
      if (!a->hasEffect(clip)) engine::loadEffectResource(*a, *res, clip);
    }
    if (!a->hasMusic(musicClip)) engine::loadMusicResource(*a, *res, musicClip);
  }
  a->setMusic(musicClip, musicLoop);
}

void SoundManager::startMusicFromStoredVolumes() {
  engine::PreferenceStore* p = prefs();
  // Once this default is written, effectVolume finds the key and uses the stored volume instead of
  // scaling by the play count.
  if (p && !p->hasKey(SFX_VOLUME_PREF_KEY)) p->setFloat(SFX_VOLUME_PREF_KEY, 1);
  if (engine::AudioDevice* a = audio()) {
    a->setEffectsVolume(storedVolume(SFX_VOLUME_PREF_KEY, 1));
    // Restarts whatever the switch says: the switch only pauses and resumes.
    a->stopMusic();
    a->setMusicVolume(storedVolume(MUSIC_VOLUME_PREF_KEY, 1));
    a->playMusic();
  }
  musicState = PlayingState::Playing;
}

float SoundManager::storedVolume(std::string_view key, float whenAbsent) const {
  engine::PreferenceStore* p = prefs();
  // The fallback is returned as it is; only a stored value goes through the range check.
  if (!p || !p->hasKey(key)) return whenAbsent;
  return checkedVolume(p->getFloat(key, whenAbsent), "stored " + std::string(key));
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  if (!services().routines) {
    engine::logError("sound: no routine runner; \"" + sound.name + "\" not played");
    return;
  }
  // The play count, the volume and the release all live in the routine, which keeps a reference to
  // the sound: the Sound must outlive its wait.
  engine::startRoutine(*this, playRoutine(sound, autoScaleVolume, maxVolumeScale));
}

void SoundManager::PlaySound(std::string_view cue, bool autoScaleVolume, float maxVolumeScale) {
  if (Sound* sound = FindCue(cue)) {
    PlaySound(*sound, autoScaleVolume, maxVolumeScale);
    return;
  }
  engine::logWarn("sound: no cue named \"" + std::string(cue) + "\"");
}

float SoundManager::effectVolume(const Sound& sound, bool autoScaleVolume, float maxVolumeScale) const {
  engine::PreferenceStore* p = prefs();
  if (p && p->hasKey(SFX_VOLUME_PREF_KEY)) return storedVolume(SFX_VOLUME_PREF_KEY, 1);
  // The caller has already counted this play, so the divisor is at least 1. With a scale of 1, the
  // first play gets 1 and a fourth overlapping one 0.25.
  return autoScaleVolume ? maxVolumeScale / static_cast<float>(sound.simultaneousPlayCount) : maxVolumeScale;
}

engine::Routine SoundManager::playRoutine(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  // At the limit the request is dropped, not queued, and the count stays untouched.
  if (sound.simultaneousPlayCount >= maxSimultaneousSounds) co_return;
  ++sound.simultaneousPlayCount;
  float volume = effectVolume(sound, autoScaleVolume, maxVolumeScale);
  double length = 0;
  if (engine::AudioDevice* a = audio()) {
    a->playEffect(sound.clip, volume);
    length = a->effectLength(sound.clip);
  }
  if (const engine::Trace* trace = services().trace; trace && trace->enabled())
    trace->emit("sound", engine::TraceFields{{"cue", sound.name}});
  // A clip of 2 s gives its slot back after 1.4 s. Without a device the length is 0, so the wait
  // is for zero seconds.
  co_await engine::WaitForSeconds{static_cast<float>(kReleaseShare * length)};
  --sound.simultaneousPlayCount;
}

void SoundManager::PlayMusic(std::string_view music, bool loop) {
  // With the music switch off the request is dropped: no track is loaded or selected, and the
  // state stays as it was.
  if (IsMusicOff()) return;
  if (engine::AudioDevice* a = audio()) {
    if (!a->hasMusic(music) && services().resources) engine::loadMusicResource(*a, *services().resources, music);
    a->setMusic(music, loop);
  }
  musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
  if (musicState != PlayingState::Playing) return;
  if (engine::AudioDevice* a = audio()) a->pauseMusic();
  musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
  // Only paused music resumes; after StopMusic this does nothing.
  if (musicState != PlayingState::Paused) return;
  if (engine::AudioDevice* a = audio()) a->resumeMusic();
  musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
  if (engine::AudioDevice* a = audio()) a->stopMusic();
  musicState = PlayingState::Stopped;
}

bool SoundManager::IsMuted() const {
  engine::PreferenceStore* p = prefs();
  // Without a store or a stored value the game counts as not muted.
  return p && p->getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED;
}

bool SoundManager::IsMusicOff() const {
  engine::PreferenceStore* p = prefs();
  return p && p->getInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
  bool muted = !IsMuted();
  if (engine::PreferenceStore* p = prefs()) p->setInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
  // Listeners hear of the change before the device is muted or unmuted, but after the new value is
  // stored.
  if (MuteStatusChanged.listenerCount() > 0) MuteStatusChanged.raise(muted);
  SetMute(muted);
}

void SoundManager::ToggleMusic() {
  engine::PreferenceStore* p = prefs();
  if (IsMusicOff()) {
    if (p) p->setInt(MUSIC_PREF_KEY, MUSIC_ON);
    if (musicState == PlayingState::Paused) ResumeMusic();
    // True means the music is now on, the opposite sense of MuteStatusChanged, where true means
    // silence.
    if (MusicStatusChanged.listenerCount() > 0) MusicStatusChanged.raise(true);
  } else {
    if (p) p->setInt(MUSIC_PREF_KEY, MUSIC_OFF);
    // Stopped music stays stopped; pausing it would let the next switch-on resume it.
    if (musicState == PlayingState::Playing) PauseMusic();
    if (MusicStatusChanged.listenerCount() > 0) MusicStatusChanged.raise(false);
  }
}

void SoundManager::SetMute(bool isMuted) {
  engine::AudioDevice* a = audio();
  if (!a) return;
  a->setMusicMuted(isMuted);
  // Unless effects share the music's source, muting leaves them audible.
  if (sfxSharesMusicSource) a->setEffectsMuted(isMuted);
}

void SoundManager::SetMainMusicVolume(float volume) {
  volume = checkedVolume(volume, "music volume");
  // Toggled around the change, so the switch ends as it began.
  ToggleMusic();
  // Each of the two toggles raises MusicStatusChanged, so its listeners are called twice for one
  // volume change.
  if (engine::AudioDevice* a = audio()) a->setMusicVolume(volume);
  if (engine::PreferenceStore* p = prefs()) p->setFloat(MUSIC_VOLUME_PREF_KEY, volume);
  ToggleMusic();
}

void SoundManager::SetSFXVolume(float volume) {
  volume = checkedVolume(volume, "effects volume");
  // effectVolume reads this value for each new cue, so the change also reaches the volume passed
  // with the next play.
  if (engine::PreferenceStore* p = prefs()) p->setFloat(SFX_VOLUME_PREF_KEY, volume);
  if (engine::AudioDevice* a = audio()) a->setEffectsVolume(volume);
}

float SoundManager::GetMainMusicVolume() {
  engine::PreferenceStore* p = prefs();
  // Reading also stores the default of 1 when no value exists yet.
  if (p && !p->hasKey(MUSIC_VOLUME_PREF_KEY)) p->setFloat(MUSIC_VOLUME_PREF_KEY, 1);
  return storedVolume(MUSIC_VOLUME_PREF_KEY, 1);
}

float SoundManager::GetSFXVolume() {
  engine::PreferenceStore* p = prefs();
  if (p && !p->hasKey(SFX_VOLUME_PREF_KEY)) p->setFloat(SFX_VOLUME_PREF_KEY, 1);
  return storedVolume(SFX_VOLUME_PREF_KEY, 1);
}

}  // namespace game
