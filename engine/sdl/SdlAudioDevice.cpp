/*
 * Plays sound effects and music through SDL_mixer. open() starts SDL's audio and then the mixer,
 * undoing the earlier steps if a later one fails, and builds the object only when both work; the
 * destructor takes them down again. Effects are looked up by name and put on a free channel, while
 * music is remembered by name and looked up when it is played. Volumes and mute flags are stored
 * apart, so unmuting brings back the volume that was set last.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/sdl/SdlEntries.h"

namespace engine {

namespace {

// SDL_mixer counts volume in whole steps from 0 to 128, so 0.5 becomes 64.
int mixVolume(float volume) { return static_cast<int>(std::lround(clampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

void SdlAudioDevice::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
void SdlAudioDevice::MusicDeleter::operator()(Mix_Music* m) const { Mix_FreeMusic(m); }

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(int channels, int frequency) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarn(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are not played");
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    // CI and headless runs: a device that plays into nothing is the null device.
    logInfo("audio: dummy driver; sounds are not played");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Vorbis for the music; WAV needs no decoder. A missing codec shows up per file later.
  Mix_Init(MIX_INIT_OGG);
  // 1024 frames: about 23 ms at 44.1 kHz, short enough that a shot sounds with its tap.
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarn(std::string("audio: cannot open the device (") + Mix_GetError() + "); sounds are not played");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, outChannels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &outChannels);
  // For 44100 Hz, two channels and 16-bit samples this is 44100 * 2 * 2 = 176400 bytes. It uses
  // the format that was really opened, which can differ from the one asked for.
  double bytesPerSecond = static_cast<double>(freq) * outChannels * (SDL_AUDIO_BITSIZE(format) / 8);
  int allocated = Mix_AllocateChannels(channels);
  logInfo("audio: " + std::string(driver ? driver : "?") + " at " + std::to_string(freq) + " Hz, " +
          std::to_string(allocated) + " channels");
  // The constructor is private, so std::make_unique could not call it. The channel count is the
  // one the mixer granted, and it sizes channelScale_.
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(allocated, bytesPerSecond));
}

SdlAudioDevice::SdlAudioDevice(int channels, double bytesPerSecond)
    : bytesPerSecond_(bytesPerSecond), channelScale_(static_cast<size_t>(channels), 1.0f) {}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  // Chunks and music must be freed while the mixer is still open, and after playback has been
  // halted, so the maps are emptied here and not left to the member destructors.
  effects_.clear();
  music_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::loadEffect(std::string_view name, const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) {
    logError("audio: cannot load " + file.string() + " (" + Mix_GetError() + ")");
    return false;
  }
  auto it = effects_.find(name);
  if (it != effects_.end()) {
    // A chunk must not be freed while a channel plays it.
    for (int ch = 0; ch < channelCount(); ++ch)
      if (Mix_GetChunk(ch) == it->second.chunk.get()) Mix_HaltChannel(ch);
  }
  // Mix_LoadWAV converts the sound to the output format, so its byte count gives its length: 88200
  // bytes at 176400 bytes per second last 0.5 seconds.
  Effect e{std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk), bytesPerSecond_ > 0 ? chunk->alen / bytesPerSecond_ : 0};
  effects_[std::string(name)] = std::move(e);
  return true;
}

bool SdlAudioDevice::loadMusic(std::string_view name, const std::filesystem::path& file) {
  Mix_Music* music = Mix_LoadMUS(file.string().c_str());
  if (!music) {
    logError("audio: cannot load " + file.string() + " (" + Mix_GetError() + ")");
    return false;
  }
  // Loading a name again frees the earlier music, and Mix_FreeMusic stops it first if it is
  // playing.
  music_[std::string(name)].reset(music);
  return true;
}

bool SdlAudioDevice::hasEffect(std::string_view name) const { return effects_.find(name) != effects_.end(); }

bool SdlAudioDevice::hasMusic(std::string_view name) const { return music_.find(name) != music_.end(); }

double SdlAudioDevice::effectLength(std::string_view name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? 0.0 : it->second.seconds;
}

// Takes the lowest idle channel. When all of them are busy the new sound is dropped and the result
// is false; no playing sound is cut off.
bool SdlAudioDevice::playEffect(std::string_view name, float volume) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return false;
  // Pick the channel ourselves so its volume is set before the first sample is mixed.
  for (int ch = 0; ch < channelCount(); ++ch) {
    if (Mix_Playing(ch)) continue;
    channelScale_[static_cast<size_t>(ch)] = clampVolume(volume);
    applyChannelVolume(ch);
    return Mix_PlayChannel(ch, it->second.chunk.get(), 0) == ch;
  }
  return false;
}

void SdlAudioDevice::applyChannelVolume(int channel) {
  // A source volume of 0.5 and a play volume of 0.5 give 0.25, which the mixer gets as 32. Keeping
  // the play volume per channel lets a later source change rescale sounds already playing.
  float v = effectsMuted_ ? 0.0f : effectsVolume_ * channelScale_[static_cast<size_t>(channel)];
  Mix_Volume(channel, mixVolume(v));
}

void SdlAudioDevice::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  for (int ch = 0; ch < channelCount(); ++ch) applyChannelVolume(ch);
}

void SdlAudioDevice::setEffectsMuted(bool muted) {
  effectsMuted_ = muted;
  for (int ch = 0; ch < channelCount(); ++ch) applyChannelVolume(ch);
}

Mix_Music* SdlAudioDevice::currentMusic() const {
  auto it = music_.find(musicClip_);
  return it == music_.end() ? nullptr : it->second.get();
}

// Choosing the current clip again does not interrupt it; a changed loop flag then counts from the
// next playMusic().
void SdlAudioDevice::setMusic(std::string_view name, bool loop) {
  if (musicClip_ != name) Mix_HaltMusic();
  musicClip_ = std::string(name);
  musicLoop_ = loop;
}

void SdlAudioDevice::playMusic() {
  Mix_Music* music = currentMusic();
  if (!music) return;
  applyMusicVolume();
  // A loop count of -1 repeats without end, and 0 plays the music once.
  if (Mix_PlayMusic(music, musicLoop_ ? -1 : 0) != 0)
    logWarn("audio: cannot play music \"" + musicClip_ + "\" (" + Mix_GetError() + ")");
}

void SdlAudioDevice::pauseMusic() { Mix_PauseMusic(); }

void SdlAudioDevice::resumeMusic() { Mix_ResumeMusic(); }

void SdlAudioDevice::stopMusic() { Mix_HaltMusic(); }

void SdlAudioDevice::applyMusicVolume() { Mix_VolumeMusic(musicMuted_ ? 0 : mixVolume(musicVolume_)); }

void SdlAudioDevice::setMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  applyMusicVolume();
}

void SdlAudioDevice::setMusicMuted(bool muted) {
  musicMuted_ = muted;
  applyMusicVolume();
}

}  // namespace engine

namespace engine::sdl {

// Ownership passes to the caller as a raw pointer, which is null when open() fails.
AudioDevice* openAudio(int channels, int frequency) { return SdlAudioDevice::open(channels, frequency).release(); }

}  // namespace engine::sdl
