/*
 * Stands in for a real output by keeping clip lengths in two maps, a list of effect plays and the
 * state of one music source. Loading stores just the length read from the file, and later plays
 * look the clip up by name.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/SoundFile.h"

namespace engine {

bool NullAudioDevice::loadEffect(std::string_view name, const std::filesystem::path& file) {
  auto info = readSoundFileInfo(file);
  // Leaving before the map is touched keeps an earlier clip of the same name.
  if (!info) return false;
  effects_[std::string(name)] = info->seconds;
  return true;
}

bool NullAudioDevice::loadMusic(std::string_view name, const std::filesystem::path& file) {
  auto info = readSoundFileInfo(file);
  if (!info) return false;
  music_[std::string(name)] = info->seconds;
  return true;
}

bool NullAudioDevice::hasEffect(std::string_view name) const { return effects_.find(name) != effects_.end(); }

bool NullAudioDevice::hasMusic(std::string_view name) const { return music_.find(name) != music_.end(); }

double NullAudioDevice::effectLength(std::string_view name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? 0.0 : it->second;
}

bool NullAudioDevice::playEffect(std::string_view name, float volume) {
  if (!hasEffect(name)) return false;
  // Recorded even while the effects source is muted.
  plays_.push_back({std::string(name), clampVolume(volume)});
  return true;
}

void NullAudioDevice::setMusic(std::string_view name, bool loop) {
  // A different clip stops the source; naming the same clip again leaves it playing or paused and
  // only updates loop.
  if (musicSource_.clip != name) musicSource_.playing = musicSource_.paused = false;
  musicSource_.clip = std::string(name);
  musicSource_.loop = loop;
}

void NullAudioDevice::playMusic() {
  musicCalls_.emplace_back("play");
  // With an unknown clip the source ends up not playing, though the call is still recorded.
  musicSource_.playing = hasMusic(musicSource_.clip);
  musicSource_.paused = false;
}

void NullAudioDevice::pauseMusic() {
  musicCalls_.emplace_back("pause");
  // Ignored on a stopped source, so paused is true only while playing is.
  if (musicSource_.playing) musicSource_.paused = true;
}

void NullAudioDevice::resumeMusic() {
  musicCalls_.emplace_back("resume");
  musicSource_.paused = false;
}

void NullAudioDevice::stopMusic() {
  musicCalls_.emplace_back("stop");
  musicSource_.playing = musicSource_.paused = false;
}

}  // namespace engine
