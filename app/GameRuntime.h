#pragma once
// The composition root: owns every engine service and the game's scenes, for the window,
// the headless tools and the tests alike. Headless runs get a null audio device, no
// renderer, and device clocks that advance with the frame time under the trusted clock.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Trace.h"
#include "engine/gif/GifRecorder.h"

namespace engine {
struct Services;
class SceneManager;
class InputRouter;
class Trace;
class Time;
class PreferenceStore;
class Renderer;
class RenderSystem;
class UiSystem;
class DesktopAlerts;
class DeviceKeys;
class HouseAds;
class DesktopGifSharing;
}  // namespace engine

namespace game {
class GameManager;
}

namespace app {

struct RuntimeConfig {
  CommonOptions common;
  bool headless = true;
  bool mobile = false;
  AdsMode ads = AdsMode::Ok;
  // Keeps the profile in memory, nothing written to the data folder's database: a fresh
  // profile that a forked copy of the process can play on without touching the others'.
  bool memoryProfile = false;
  // Writes into the profile as soon as it is open, before anything reads it (the solver's
  // gem attempts start as a player who has seen the tutorials).
  std::function<void(engine::PreferenceStore&)> seedProfile;
  // Where frames are drawn (a window or an off-screen target); none draws nothing. Not
  // owned; must outlive the runtime.
  engine::Renderer* renderer = nullptr;
  // The play scene's GIF recorder: its picture size, rate and length. A run with a
  // renderer records from it; a headless run without one records only when `recordGif`
  // is set, drawing an off-screen picture at the recorder's size for each frame it keeps.
  engine::GifRecorderSettings gifRecorder;
  bool recordGif = false;
  // The platform could not bring back the stored data folder (the browser's storage), so
  // the profile starts empty and this run's changes are not kept: the player is told.
  bool storedProfileUnread = false;
  // Hears the trace from the runtime's first step on, so that what its construction writes
  // (default preferences, the digest check) is traced too; empty traces nothing.
  engine::Trace::Listener traceListener;
};

class GameRuntime {
 public:
  explicit GameRuntime(const RuntimeConfig& config);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  engine::Services& services();
  engine::SceneManager& scenes();
  engine::InputRouter& input();
  engine::Trace& trace();
  engine::Time& time();
  engine::PreferenceStore& prefs();
  engine::RenderSystem& renderSystem();
  engine::UiSystem& ui();
  engine::DesktopAlerts& alerts();
  engine::DeviceKeys& keys();
  engine::HouseAds& ads();
  engine::DesktopGifSharing& gifs();
  const RuntimeConfig& config() const;

  // Advances the trusted clock and runs one frame of the given real duration.
  void runFrame(float realDelta);
  // Loads a scene at once (start-up); false for an unknown name.
  bool loadScene(const std::string& name);
  // The game manager of the play scene, when one is loaded.
  game::GameManager* gameManager() const;

  // True when another game holds this data folder: the runtime then runs on an empty
  // profile in memory and touches nothing there; the program should say so and exit 3.
  bool anotherInstanceRuns() const;
  // The one line that says so.
  std::string anotherInstanceLine() const;

  // The data folder in use (created when missing).
  const std::filesystem::path& dataDir() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The platform's per-user data folder, created when missing.
std::filesystem::path defaultDataDir();

// The shipped resources of this program (ResourceStore::locateRoot from its own folder).
std::filesystem::path shippedResourceRoot();

}  // namespace app
