/*
 * Measures sounds by walking the raw bytes of WAV chunks or Ogg pages, and finds sound resources
 * by name. parseSoundFile tries WAV first, then Ogg, and readSoundFileInfo feeds it a whole file.
 * The two load functions share loadResource, which resolves the name and hands the path to the
 * device.
 */
#include "engine/audio/SoundFile.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

namespace {

// Reads a little-endian number of up to 4 bytes, starting from the highest: 44 AC 00 00 gives
// 44100. It checks no bounds, so callers must first make sure the bytes exist.
uint32_t le(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

uint64_t le64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(le(b, at, 4)) | (static_cast<uint64_t>(le(b, at + 4, 4)) << 32);
}

// Keeps the values of the "fmt " chunk and returns on reaching "data", so the format has to come
// first. Other chunks are skipped, and a file without a data chunk gives none.
std::optional<SoundFileInfo> parseWav(std::string_view b) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  SoundFileInfo info;
  int blockAlign = 0;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string_view id = b.substr(at, 4);
    uint64_t size = le(b, at + 4, 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return std::nullopt;
      if (le(b, body, 2) != 1) return std::nullopt;  // PCM only
      info.channels = static_cast<int>(le(b, body + 2, 2));
      info.sampleRate = static_cast<int>(le(b, body + 4, 4));
      blockAlign = static_cast<int>(le(b, body + 12, 2));
      info.bitsPerSample = static_cast<int>(le(b, body + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      // Also guards the two divisions below against zero.
      if (!haveFormat || info.channels <= 0 || info.sampleRate <= 0 || blockAlign <= 0) return std::nullopt;
      // A truncated file plays what it holds.
      uint64_t bytes = std::min<uint64_t>(size, b.size() - body);
      // With 4-byte blocks at 44100 Hz, 88203 bytes hold 22050 whole blocks, which is 0.5 s.
      uint64_t blocks = bytes / static_cast<uint64_t>(blockAlign);  // a partial block does not play
      info.seconds = static_cast<double>(blocks) / info.sampleRate;
      return info;
    }
    // A 5-byte chunk at offset 12 has its body at 20, so the next one starts at 20 + 5 + 1 = 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
    if (at < body) break;           // overflow on hostile sizes
  }
  return std::nullopt;
}

std::optional<SoundFileInfo> parseOgg(std::string_view b) {
  // First page: 27-byte header, segment table, then the Vorbis identification packet.
  if (b.size() < 28 || b.substr(0, 4) != "OggS") return std::nullopt;
  // Byte 26 counts the one-byte entries of the segment table; with one entry the packet starts at
  // 28.
  size_t segments = static_cast<uint8_t>(b[26]);
  size_t packet = 27 + segments;
  // The 16 bytes are the 7-byte signature, 4 of version, 1 of channel count and 4 of sample rate.
  if (packet + 16 > b.size() || b.substr(packet, 7) != std::string_view("\x01vorbis", 7)) return std::nullopt;
  SoundFileInfo info;
  info.channels = static_cast<uint8_t>(b[packet + 11]);
  info.sampleRate = static_cast<int>(le(b, packet + 12, 4));
  if (info.channels <= 0 || info.sampleRate <= 0) return std::nullopt;
  // The last page's granule position is the stream's length in samples.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0; at > packet; --at) {
    if (b.compare(at, 4, "OggS") == 0) {
      uint64_t granule = le64(b, at + 6);
      // All ones marks a page on which no packet ends, and the length then stays 0. Otherwise
      // 132300 samples at 44100 Hz give 3 s.
      if (granule != ~0ull) info.seconds = static_cast<double>(granule) / info.sampleRate;
      return info;
    }
  }
  return info;
}

}  // namespace

std::optional<SoundFileInfo> parseSoundFile(std::string_view bytes) {
  if (auto wav = parseWav(bytes)) return wav;
  return parseOgg(bytes);
}

std::optional<SoundFileInfo> readSoundFileInfo(const std::filesystem::path& file) {
  std::optional<std::string> bytes = readFile(file);
  if (!bytes) return std::nullopt;
  auto info = parseSoundFile(*bytes);
  if (!info) logError("not a PCM WAV or Ogg Vorbis sound: " + file.string());
  return info;
}

std::optional<std::filesystem::path> findSoundFile(const ResourceStore& resources, std::string_view name) {
  return resources.find("Sounds/" + std::string(name), {".ogg", ".wav"});
}

namespace {

// Logs only a missing resource; a file the device refuses is logged on the device's side, so a
// failure gives one line.
template <class Load>
bool loadResource(const ResourceStore& resources, std::string_view name, Load load) {
  auto file = findSoundFile(resources, name);
  if (!file) {
    logError("sound \"" + std::string(name) + "\" not found under " + (resources.root() / "Sounds").string());
    return false;
  }
  return load(*file);
}

}  // namespace

bool loadEffectResource(AudioDevice& device, const ResourceStore& resources, std::string_view name) {
  return loadResource(resources, name, [&](const auto& file) { return device.loadEffect(name, file); });
}

bool loadMusicResource(AudioDevice& device, const ResourceStore& resources, std::string_view name) {
  return loadResource(resources, name, [&](const auto& file) { return device.loadMusic(name, file); });
}

}  // namespace engine
