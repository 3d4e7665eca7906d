/*
 * Checks the sound files shipped with the game and the parser that reads their headers. The first
 * test follows each cue from the sound manager to its clip and file, then measures format, length
 * and loudness. The second feeds the parser headers built in memory, valid and broken, and then
 * cut-off pieces of a real Ogg file. The helpers wav and put build those headers byte by byte, so
 * a header can promise more data than follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/SoundFile.h"
#include "engine/resources/ResourceStore.h"
#include "game/Screens/SoundManager.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const fs::path kResources = fs::path(VX_SOURCE_DIR) / "resources";

// Every cue the game plays, and the music.
const char* const kCues[] = {"cannonShot",  "hitUnNormalClock", "passLevel",     "passLevelWithStar", "gameOver",
                             "reflectWall", "coinCollect",      "button",        "alertOpenSound",    "ropePull",
                             "cashSound",   "equipSound",       "hitNormalClock"};

// Writes the lowest byte first, as WAV requires: put(s, 22050, 4) appends 22 56 00 00 in hex.
void put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A WAV header for `dataBytes` of sample data, of which `present` bytes follow.
std::string wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes,
                uint32_t present) {
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
  // data chunk's header make 36.
  put(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  put(s, 16, 4);
  put(s, format, 2);
  put(s, channels, 2);
  put(s, rate, 4);
  // Bytes per second, for example 22050 * 1 * 16 / 8 = 44100 for mono 16-bit.
  put(s, rate * channels * bits / 8, 4);
  put(s, static_cast<uint32_t>(channels * bits / 8), 2);
  put(s, bits, 2);
  s += "data";
  // The declared size goes in here, but only present bytes follow; a smaller present makes a
  // truncated file.
  put(s, dataBytes, 4);
  s.append(present, '\0');
  return s;
}

}  // namespace

TEST(SoundFiles, EveryCueHasAShippedSoundThatIsAudibleAndUnclipped) {
  engine::ResourceStore resources(kResources);
  game::SoundManager defaults;
  for (const char* cue : kCues) {
    SCOPED_TRACE(cue);
    game::Sound* sound = defaults.FindCue(cue);
    ASSERT_NE(sound, nullptr) << "the sound manager has the cue";
    auto file = engine::findSoundFile(resources, sound->clip);
    ASSERT_TRUE(file);
    auto info = engine::readSoundFileInfo(*file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_GT(info->seconds, 0.05);
    EXPECT_LT(info->seconds, 2.0);

    // Levels from the samples themselves: the 44-byte header is what the generator writes.
    std::string bytes = *engine::readFile(*file);
    ASSERT_GT(bytes.size(), 44u);
    int peak = 0;
    // The i + 1 bound leaves out a last odd byte that would be half a sample.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
      // Going through uint8_t prevents sign extension, which would let a low byte of 0x80 or more
      // overwrite the high one. Peaks are then taken as int, because the magnitude of -32768 does
      // not fit in 16 bits.
      auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(peak, 32767 / 4) << "quieter than -12 dBFS";
  }
  auto music = engine::findSoundFile(resources, defaults.musicClip);
  ASSERT_TRUE(music);
  auto info = engine::readSoundFileInfo(*music);
  ASSERT_TRUE(info);
  EXPECT_GE(info->seconds, 20.0);
  EXPECT_LE(info->seconds, 40.0);

  uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(kResources / "Sounds")) total += entry.file_size();
  EXPECT_LT(total, 6u * 1024 * 1024);
}

TEST(SoundFiles, HeadersAreReadAndHostileBytesRejected) {
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;  // < 0: rejected
  };
  // The byte after the 22 zeros is the page's segment count, 1, and "x" gives that segment a
  // length of 120. Only 40 zero bytes follow, with no Vorbis header among them.
  std::string oggNoVorbis = "OggS" + std::string(22, '\0') + std::string(1, '\x01') + "x" + std::string(40, '\0');
  // Length is the data present divided by bytes per second. The truncated case declares 2000 bytes
  // but holds 1000 at 2000 a second, hence 0.5. Cutting at 36 ends the text just before the data
  // chunk. The s suffix keeps literals with zero bytes whole; as plain C strings they would end at
  // the first one.
  const Case cases[] = {
      {"mono 16-bit", wav(1, 1, 22050, 16, 22050 * 2, 22050 * 2), 1.0},
      {"stereo 8-bit", wav(1, 2, 8000, 8, 8000, 8000), 0.5},
      {"truncated data plays what it holds", wav(1, 1, 1000, 16, 2000, 1000), 0.5},
      {"compressed format", wav(2, 1, 22050, 4, 100, 100), -1},
      {"zero channels", wav(1, 0, 22050, 16, 100, 100), -1},
      {"zero rate", wav(1, 1, 0, 16, 100, 100), -1},
      {"no data chunk", wav(1, 1, 22050, 16, 0, 0).substr(0, 36), -1},
      {"data before fmt", "RIFF\x10\0\0\0WAVEdata\x04\0\0\0abcd"s, -1},
      {"chunk size past the end", "RIFF\0\0\0\0WAVEjunk\xff\xff\xff\xff"s, -1},
      {"empty", "", -1},
      {"text", "not a sound at all", -1},
      {"ogg without vorbis", oggNoVorbis, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = engine::parseSoundFile(c.bytes);
    if (c.seconds < 0) {
      EXPECT_FALSE(info);
      continue;
    }
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->seconds, c.seconds, 1e-9);
  }
  // Every prefix of a real Ogg file parses or is refused without reading past its end.
  std::string ogg = *engine::readFile(kResources / "Sounds" / "backgroundMusic.ogg");
  // The result is ignored, as a prefix may be accepted or refused; the call only has to return.
  // The view is not zero-terminated at n, so the parser must go by its length.
  for (size_t n : {size_t{0}, size_t{27}, size_t{40}, size_t{58}, size_t{200}, ogg.size() / 2})
    (void)engine::parseSoundFile(std::string_view(ogg).substr(0, n));
}
