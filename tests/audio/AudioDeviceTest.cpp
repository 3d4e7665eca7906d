/*
 * Checks that the game can rely on an audio device whether or not sound can be played. The first
 * test opens the device under settings that must lead to the null backend and expects a logged
 * explanation. The second takes the null and the SDL backend through the same sequence of loading,
 * failed loading, playing and music control. The SDL driver is chosen through environment
 * variables, so these have to be set before a device is opened and are put back when the test
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/resources/ResourceStore.h"
#include "tests/core/LogCapture.h"

namespace fs = std::filesystem;
using engine::testing::LogCapture;

namespace {

// Sets (or with null, unsets) an environment variable for the scope of the object; SDL
// reads its driver choice from there when the audio subsystem starts.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv or unsetenv has run.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // A variable that was unset before is removed again rather than left empty.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

const char* const kCues[] = {"cannonShot",  "hitUnNormalClock", "passLevel",     "passLevelWithStar", "gameOver",
                             "reflectWall", "coinCollect",      "button",        "alertOpenSound",    "ropePull",
                             "cashSound",   "equipSound",       "hitNormalClock"};

}  // namespace

TEST(AudioDevice, WithoutAUsableDeviceTheNullDeviceIsUsedAndSaysWhy) {
  struct Case {
    const char* name;
    bool enabled;
    const char* driver;
  };
  const Case cases[] = {
      {"disabled", false, "dummy"},
      {"dummy driver (CI)", true, "dummy"},
      {"driver fails to open", true, "vx-no-such-driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the device, so it is destroyed after it and the driver setting holds for the
    // device's whole life.
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    LogCapture log;
    engine::AudioOptions options;
    options.enabled = c.enabled;
    auto device = engine::openAudioDevice(options);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->backendName(), "null");
    // back() on an empty list would be undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("sounds are not played"), std::string::npos) << log.lines.back();
    // Everything still works, silently.
    device->setMusic("m", true);
    device->playMusic();
    EXPECT_FALSE(device->playEffect("nothing", 1));
  }
}

TEST(AudioDevice, BothBackendsKeepTheSameContract) {
  // The SDL2_mixer backend runs on SDL's "disk" driver, which mixes in real time into a
  // file instead of a sound card.
  std::random_device rd;
  // The random number keeps test runs at the same time from writing to one file.
  fs::path raw = fs::temp_directory_path() / ("vx_audio_disk_" + std::to_string(rd()) + ".raw");
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", raw.c_str());
  engine::ResourceStore resources(fs::path(VX_SOURCE_DIR) / "resources");
  fs::path notASound = fs::path(VX_SOURCE_DIR) / "resources" / "Sounds" / "README.md";

  for (const char* backend : {"null", "sdl"}) {
    SCOPED_TRACE(backend);
    engine::AudioOptions options;
    options.channels = 4;
    // The null device is built directly, since openAudioDevice would return the SDL one whenever
    // the disk driver works.
    std::unique_ptr<engine::AudioDevice> device = std::string_view(backend) == "null"
                                                      ? std::make_unique<engine::NullAudioDevice>(4)
                                                      : engine::openAudioDevice(options);
    // If the driver fails to open, openAudioDevice falls back to the null device and the names
    // differ. That skips the SDL round instead of failing it; the null round has already run by
    // then.
    if (device->backendName() != backend) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_EQ(device->channelCount(), 4);

    for (const char* cue : kCues) {
      SCOPED_TRACE(cue);
      ASSERT_TRUE(engine::loadEffectResource(*device, resources, cue));
      // The length from the file's header is the reference. The device may be off by a
      // millisecond.
      double header = engine::readSoundFileInfo(*engine::findSoundFile(resources, cue))->seconds;
      EXPECT_NEAR(device->effectLength(cue), header, 1e-3);
    }
    EXPECT_TRUE(engine::loadMusicResource(*device, resources, "backgroundMusic"));

    {
      // Captures only the two failed loads, which together must log exactly two lines.
      LogCapture log;
      EXPECT_FALSE(device->loadEffect("button", notASound));
      EXPECT_FALSE(log.lines.empty());
      EXPECT_FALSE(engine::loadEffectResource(*device, resources, "noSuchSound"));
      EXPECT_EQ(log.lines.size(), 2u);
    }
    EXPECT_TRUE(device->hasEffect("button")) << "a failed load keeps the previous clip";
    EXPECT_FALSE(device->hasEffect("noSuchSound"));
    EXPECT_FALSE(device->playEffect("noSuchSound", 1));
    EXPECT_EQ(device->effectLength("noSuchSound"), 0.0);

    device->setEffectsVolume(2.0f);  // clamped, not an error
    // The device was opened with four channels, so four effects started in a row must all find a
    // free one.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(device->playEffect("passLevelWithStar", 0.5f)) << i;
    // A fifth effect is refused only while the other four are still sounding, so this is asked of
    // the SDL backend alone.
    if (device->backendName() == "sdl") {
      EXPECT_FALSE(device->playEffect("passLevelWithStar", 0.5f)) << "every channel is busy";
    }
    device->setEffectsMuted(true);

    // Nothing is asserted about the music calls; both backends only have to get through the
    // sequence.
    device->setMusic("backgroundMusic", true);
    device->setMusicVolume(0.5f);
    device->playMusic();
    device->pauseMusic();
    device->resumeMusic();
    device->setMusicMuted(true);
    device->stopMusic();
    device->resumeMusic();  // stopped: nothing
  }
  // Each round's device is destroyed at the end of its pass, so the file is no longer being
  // written.
  fs::remove(raw);
}
