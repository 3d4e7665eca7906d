/*
 * Runs the sound manager on an engine whose audio device plays nothing, and checks what arrives at
 * the device, the preference store and the cue trace. Every test builds its own SoundEngine, so
 * preferences begin empty unless two engines share a file. Spawning does the creation work at
 * once, while work left to start or to an object's removal needs a frame. The instance pointer and
 * the switch events are static and outlast an engine, so a listener has to let go before its test
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "tests/core/LogCapture.h"

using engine::testing::LogCapture;
using game::PlayingState;
using game::SoundManager;
using vxtest::SoundEngine;

namespace {

// Listens to both switch events for the lifetime of the object.
struct SwitchEvents {
  // Declared before the tokens: members are built in order, so the lists exist by the time a
  // handler can write to them.
  std::vector<bool> mute, music;
  engine::Event<bool>::Token muteToken =
      SoundManager::MuteStatusChanged.subscribe([this](bool m) { mute.push_back(m); });
  engine::Event<bool>::Token musicToken =
      SoundManager::MusicStatusChanged.subscribe([this](bool m) { music.push_back(m); });
  // The events are static and the handlers hold this object's address. Left subscribed, a toggle
  // in a later test would write into a destroyed object.
  ~SwitchEvents() {
    SoundManager::MuteStatusChanged.unsubscribe(muteToken);
    SoundManager::MusicStatusChanged.unsubscribe(musicToken);
  }
};

// The two random numbers in the name keep test runs at the same time out of each other's folder.
// The caller removes the folder.
std::filesystem::path freshTempDir() {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("vx_audio_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

// Nothing is stored beforehand, so this pins which keys creation writes and which it only reads.
// The fallback of -1 in the reads tells a missing key from a stored volume.
TEST(SoundManager, FreshInstallStoresEffectsVolumeAndStartsMusicAtFullVolume) {
  SoundEngine e;
  SoundManager& sm = e.spawn();
  e.frames(1);
  EXPECT_EQ(SoundManager::Instance(), &sm);
  EXPECT_EQ(&sm.gameObject().scene(), &e.scenes.persistentScene()) << "lives across loads";
  EXPECT_EQ(e.prefs.getFloat("SfxVolumePreference", -1), 1.0f);
  EXPECT_FALSE(e.prefs.hasKey("MusicVolumePreference")) << "read at creation without storing";
  EXPECT_FALSE(e.prefs.hasKey("MutePreference"));
  EXPECT_EQ(sm.musicState, PlayingState::Playing);
  EXPECT_EQ(e.audio.music().clip, sm.musicClip);
  EXPECT_TRUE(e.audio.music().playing);
  EXPECT_TRUE(e.audio.music().loop);
  EXPECT_EQ(e.audio.music().volume, 1.0f);
  EXPECT_FALSE(e.audio.music().muted);
  EXPECT_FALSE(sm.IsMuted());
  EXPECT_FALSE(sm.IsMusicOff());
  // This call writes the default under the key, so it has to stay below the check that the key is
  // absent.
  EXPECT_EQ(sm.GetMainMusicVolume(), 1.0f);
  EXPECT_TRUE(e.prefs.hasKey("MusicVolumePreference")) << "stored on first read";
  EXPECT_EQ(sm.GemsController(), nullptr);
}

TEST(SoundManager, LaterDuplicateGoesAtOnceAndRestartsTheKeptMusic) {
  SoundEngine e;
  SoundManager& kept = e.spawn();
  // The callback runs while the scene loads, so the second manager is created inside loadSceneNow.
  e.scenes.registerScene("Next", [&](engine::Scene& s) { e.spawn(s); });
  // Written straight to the store, so the kept manager is not told. The 0.4 expected below shows
  // that the duplicate's arrival makes the volume be read again.
  e.prefs.setFloat("MusicVolumePreference", 0.4f);
  // Drops the calls made by the first spawn, leaving just those caused by the duplicate.
  e.audio.clearRecord();

  e.scenes.loadSceneNow("Next");
  EXPECT_EQ(SoundManager::Instance(), &kept);
  EXPECT_EQ(e.scene().findObjectOfType<SoundManager>(), nullptr) << "the duplicate is not found";
  EXPECT_EQ(e.audio.musicCalls(), (std::vector<std::string>{"stop", "play"})) << "music restarted";
  EXPECT_EQ(e.audio.music().volume, 0.4f);
  // The duplicate is hidden from searches at once, but its object is removed only when a frame
  // runs.
  e.frames(1);
  EXPECT_EQ(e.scene().objectCount(), 0u) << "the duplicate's object is gone";
  EXPECT_EQ(e.scenes.persistentScene().objectCount(), 1u);
}

TEST(SoundManager, OverlapLimitIsPerCueAndReleasedAfterSeventyPercentOfTheClipInGameTime) {
  // 0.7 s of game time releases a 1 s clip's count: bullet time (scale 0.5) doubles the
  // real time it takes. Frames of 0.05 s land either side of the boundary.
  for (float timeScale : {1.0f, 0.5f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    SoundEngine e;
    SoundManager& sm = e.spawn();
    // Gives the clip a known length of 1 s, from which the 0.7 s release time follows.
    e.audio.addEffect("button", 1.0);
    e.time.setTimeScale(timeScale);
    // Eight requests against a limit of seven: the last is dropped without a play, a trace event
    // or a change to the count. The cannon shot still plays because it has a count of its own.
    for (int i = 0; i < 8; ++i) sm.PlaySound(sm.button, true, 1);
    sm.PlaySound(sm.cannonShot, true, 1);
    EXPECT_EQ(sm.button.simultaneousPlayCount, 7);
    EXPECT_EQ(e.audio.effectPlays().size(), 8u) << "seven buttons and the shot";
    EXPECT_EQ(std::count(e.cues.begin(), e.cues.end(), "button"), 7);
    EXPECT_EQ(e.cues.back(), "cannonShot");

    // 0.65 s of game time is 13 frames at scale 1 and 26 at scale 0.5. Rounding matters, since the
    // float division can land just under the whole number and a plain cast would lose a frame.
    int before = static_cast<int>(std::lround(0.65f / timeScale / 0.05f));
    e.frames(before, 0.05f);
    sm.PlaySound(sm.button, true, 1);
    EXPECT_EQ(sm.button.simultaneousPlayCount, 7) << "still counted just before 70 %";
    EXPECT_EQ(std::count(e.cues.begin(), e.cues.end(), "button"), 7);
    // Two more frames, or four at half speed, bring game time to 0.75 s. The seven plays began
    // together, so the count falls from 7 to 0 in one go.
    e.frames(static_cast<int>(std::lround(0.1f / timeScale / 0.05f)), 0.05f);
    EXPECT_EQ(sm.button.simultaneousPlayCount, 0);
    sm.PlaySound("button");
    EXPECT_EQ(std::count(e.cues.begin(), e.cues.end(), "button"), 8);
  }
}

TEST(SoundManager, EffectVolumeIsTheStoredOneAndAutoScalesOnlyWhileItIsAbsent) {
  struct Case {
    const char* name;
    bool stored;
    bool autoScale;
    float maxScale;
    std::vector<float> volumes;  // of three overlapping plays
  };
  // With no stored volume, auto scaling divides the maximum by the number of plays now
  // overlapping: 0.9, then 0.9 / 2 = 0.45, then 0.9 / 3 = 0.3. A stored volume wins over both the
  // scaling and the maximum.
  const Case cases[] = {
      {"stored", true, true, 1.0f, {0.5f, 0.5f, 0.5f}},
      {"absent, auto", false, true, 0.9f, {0.9f, 0.45f, 0.3f}},
      {"absent, plain", false, false, 0.8f, {0.8f, 0.8f, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundEngine e;
    SoundManager& sm = e.spawn();
    // Creation has already stored a volume of 1, so the key must be deleted to reach the case
    // where it is absent.
    if (c.stored)
      sm.SetSFXVolume(0.5f);
    else
      e.prefs.deleteKey("SfxVolumePreference");
    for (int i = 0; i < 3; ++i) sm.PlaySound(sm.coinCollect, c.autoScale, c.maxScale);
    ASSERT_EQ(e.audio.effectPlays().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(e.audio.effectPlays()[i].volume, c.volumes[i], 1e-6) << i;
  }
}

TEST(SoundManager, MuteSwitchStoresRaisesAndMutesTheSource) {
  SoundEngine e;
  // Subscribed before the spawn, so the exact list checked at the end also proves that creation
  // raises no mute event.
  SwitchEvents events;
  SoundManager& sm = e.spawn();
  sm.ToggleMute();
  EXPECT_EQ(e.prefs.getInt("MutePreference", -1), SoundManager::MUTED);
  EXPECT_TRUE(sm.IsMuted());
  EXPECT_TRUE(e.audio.music().muted);
  EXPECT_TRUE(e.audio.effectsMuted()) << "effects share the music source";
  EXPECT_TRUE(e.audio.music().playing) << "muted, not stopped";
  sm.ToggleMute();
  EXPECT_EQ(e.prefs.getInt("MutePreference", -1), SoundManager::UN_MUTED);
  EXPECT_FALSE(e.audio.music().muted);
  EXPECT_EQ(events.mute, (std::vector<bool>{true, false}));
  EXPECT_TRUE(events.music.empty());
}

TEST(SoundManager, MusicSwitchPausesAndResumesAndPlayMusicHonoursIt) {
  SoundEngine e;
  SwitchEvents events;
  SoundManager& sm = e.spawn();
  // Makes the clip known to the device, so that the refusal further down comes from the switch and
  // not from a missing clip.
  e.audio.addMusic("other");
  e.audio.clearRecord();
  // A resume that got through here would show up ahead of the pause in the list of device calls.
  sm.ResumeMusic();  // not paused: nothing
  sm.ToggleMusic();
  EXPECT_EQ(e.prefs.getInt("MusicPreference", -1), SoundManager::MUSIC_OFF);
  EXPECT_TRUE(sm.IsMusicOff());
  EXPECT_EQ(sm.musicState, PlayingState::Paused);
  EXPECT_TRUE(e.audio.music().paused);
  sm.PlayMusic("other", false);
  EXPECT_EQ(e.audio.music().clip, sm.musicClip) << "switched off: PlayMusic does nothing";
  sm.ToggleMusic();
  EXPECT_EQ(e.prefs.getInt("MusicPreference", -1), SoundManager::MUSIC_ON);
  EXPECT_EQ(sm.musicState, PlayingState::Playing);
  EXPECT_EQ(e.audio.musicCalls(), (std::vector<std::string>{"pause", "resume"}));
  // The value passed is whether music is now on, so switching off comes first as false. The mute
  // event has the opposite sense: true means silent.
  EXPECT_EQ(events.music, (std::vector<bool>{false, true}));

  sm.PlayMusic("other", false);
  EXPECT_EQ(e.audio.music().clip, "other");
  EXPECT_FALSE(e.audio.music().loop);
  EXPECT_FALSE(e.audio.music().playing) << "PlayMusic only hands the clip over";
  // The manager's state and the device part ways here: handing over a clip leaves the state at
  // Playing although the device is not playing.
  EXPECT_EQ(sm.musicState, PlayingState::Playing);
  sm.StopMusic();
  sm.PauseMusic();  // stopped: nothing
  EXPECT_EQ(sm.musicState, PlayingState::Stopped);
  EXPECT_EQ(e.audio.musicCalls().back(), "stop");
}

TEST(SoundManager, MusicSliderStoresTheVolumeAndLeavesTheSwitchAsItWas) {
  for (bool startOff : {false, true}) {
    SCOPED_TRACE(startOff ? "music off" : "music on");
    SoundEngine e;
    SoundManager& sm = e.spawn();
    if (startOff) sm.ToggleMusic();
    PlayingState stateBefore = sm.musicState;
    // Subscribed after the optional toggle, whose own event would otherwise head the list.
    SwitchEvents events;
    sm.SetMainMusicVolume(0.3f);
    EXPECT_EQ(e.prefs.getFloat("MusicVolumePreference", -1), 0.3f);
    EXPECT_EQ(e.audio.music().volume, 0.3f);
    EXPECT_EQ(sm.IsMusicOff(), startOff);
    EXPECT_EQ(sm.musicState, stateBefore);
    // Setting the volume flips the switch and flips it back, so listeners hear two events and the
    // last one carries the original state. With music on that is false, then true.
    EXPECT_EQ(events.music, startOff ? (std::vector<bool>{true, false}) : (std::vector<bool>{false, true}));
    EXPECT_EQ(sm.GetMainMusicVolume(), 0.3f);
  }
}

TEST(SoundManager, PreferencesAreRestoredByANewInstanceOnTheSameStore) {
  auto dir = freshTempDir();
  auto file = dir / "prefs.db";
  {
    // This engine is destroyed at the end of the block, before the second one opens the same file.
    SoundEngine e(file);
    SoundManager& sm = e.spawn();
    sm.ToggleMute();
    sm.ToggleMusic();
    sm.SetMainMusicVolume(0.25f);
    sm.SetSFXVolume(0.6f);
  }
  {
    SoundEngine e(file);
    SoundManager& sm = e.spawn();
    e.frames(1);  // start applies the stored mute
    EXPECT_TRUE(sm.IsMuted());
    EXPECT_TRUE(sm.IsMusicOff());
    EXPECT_FLOAT_EQ(sm.GetMainMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sm.GetSFXVolume(), 0.6f);
    EXPECT_FLOAT_EQ(e.audio.music().volume, 0.25f);
    EXPECT_FLOAT_EQ(e.audio.effectsVolume(), 0.6f);
    EXPECT_TRUE(e.audio.music().muted);
    EXPECT_TRUE(e.audio.music().playing) << "creation restarts the music whatever the switch says";
  }
  // Both engines are gone by now, so no store is still using the file.
  std::filesystem::remove_all(dir);
}

TEST(SoundManager, BadVolumesAreClampedWithALogLine) {
  struct Case {
    const char* name;
    float stored;  // under both volume keys before creation
    float expected;
  };
  // NaN becomes full volume, not silence. It needs a case of its own because every ordered
  // comparison with NaN is false, so a plain range check can let it through.
  const Case cases[] = {{"too loud", 7.5f, 1.0f}, {"negative", -1.0f, 0.0f}, {"not a number", NAN, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts before the spawn, because the lines about the two stored volumes are written during
    // creation.
    LogCapture log;
    SoundEngine e;
    // Written past the manager, whose setter would clamp the value before it was stored.
    e.prefs.setFloat("SfxVolumePreference", c.stored);
    e.prefs.setFloat("MusicVolumePreference", c.stored);
    SoundManager& sm = e.spawn();
    EXPECT_EQ(e.audio.effectsVolume(), c.expected);
    EXPECT_EQ(e.audio.music().volume, c.expected);
    EXPECT_GE(log.lines.size(), 2u);
    sm.SetSFXVolume(c.stored);
    EXPECT_EQ(e.prefs.getFloat("SfxVolumePreference", -1), c.expected) << "sliders are clamped too";
  }
}

TEST(SoundManager, CuesAreTracedWithoutAnAudioDeviceAndUnknownCuesAreLogged) {
  SoundEngine e;
  // Has to come before the spawn, so that creation also runs without a device.
  e.services.audio = nullptr;
  SoundManager& sm = e.spawn();
  sm.PlaySound(sm.CannonShoot());
  sm.PlaySound(sm.ReflectWall());
  sm.PlaySound(sm.CoinCollected());
  // Starts after the known cues, so the single line expected below can only come from the unknown
  // one. That cue adds no trace event either.
  LogCapture log;
  sm.PlaySound("noSuchCue");
  EXPECT_EQ(e.cues, (std::vector<std::string>{"cannonShot", "reflectWall", "coinCollect"}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("noSuchCue"), std::string::npos);
  e.frames(2);  // counts release at once when no clip length is known
  EXPECT_EQ(sm.cannonShot.simultaneousPlayCount, 0);
}
