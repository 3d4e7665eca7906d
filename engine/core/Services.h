#pragma once
// The few services every object can reach through its scene. The core only names them;
// each layer provides its own class, and the runtime that owns them fills this in: in
// every run mode (window, headless tools, tests through the runtime) every member is set,
// to a null backend where the platform has nothing (no sound card, no controller), and
// requireComplete() asserts it once the wiring is done. Callers never test for null.
// Mechanism tests of a single layer may wire only the services that layer uses.

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

class GameObject;
class Behaviour;
class Time;
class SceneManager;
class RoutineRunner;
class TweenRunner;
class PhysicsWorld;
class PreferenceStore;
class VerifiedPreferenceStore;
class ResourceStore;
class Trace;
class Random;
class AudioDevice;
class Analytics;
class Localization;
class LocalClock;
class AdMediation;
class NativeAlerts;
class ScreenshotShare;
class GifSharing;
class Haptics;
class GameServices;
class LocalNotifications;
class DeviceKeys;
class UiSystem;
class Application;

// Told when objects stop being live, so that what they own elsewhere (routines, tweens,
// bodies) stops with them.
class LifecycleObserver {
 public:
  virtual ~LifecycleObserver() = default;
  virtual void objectDeactivated(GameObject&) {}
  virtual void objectDestroyed(GameObject&) {}
  virtual void behaviourDestroyed(Behaviour&) {}
};

struct Services {
  Time* time = nullptr;
  SceneManager* scenes = nullptr;
  RoutineRunner* routines = nullptr;
  TweenRunner* tweens = nullptr;
  PhysicsWorld* physics = nullptr;
  PreferenceStore* prefs = nullptr;
  VerifiedPreferenceStore* verifiedPrefs = nullptr;
  ResourceStore* resources = nullptr;
  Trace* trace = nullptr;
  Random* random = nullptr;
  AudioDevice* audio = nullptr;
  Analytics* analytics = nullptr;
  Localization* localization = nullptr;
  LocalClock* clock = nullptr;
  Application* app = nullptr;
  // The platform's packages: the ad SDK, native alerts, screenshot and share, GIFs, haptics,
  // local notifications, game services, the device keys, and whether the run behaves as on a phone.
  AdMediation* ads = nullptr;
  NativeAlerts* alerts = nullptr;
  ScreenshotShare* share = nullptr;
  GifSharing* gifs = nullptr;  // GIF recording, export and upload
  Haptics* haptics = nullptr;
  LocalNotifications* notifications = nullptr;
  DeviceKeys* keys = nullptr;
  GameServices* gameServices = nullptr;  // leaderboards and achievements
  bool isMobilePlatform = false;
  // The canvas system; it sets this itself while it exists.
  UiSystem* ui = nullptr;

  void requireComplete() const {
    const void* members[] = {time,  scenes,  routines, tweens,    physics,      prefs,         verifiedPrefs, resources,
                             trace, random,  audio,    analytics, localization, clock,         ads,           alerts,
                             share, haptics, keys,     ui,        app,          notifications, gameServices,  gifs};
    for (const void* m : members) VX_ASSERT(m != nullptr, "every service is wired before the first scene");
  }

  std::vector<LifecycleObserver*> observers;
  void addObserver(LifecycleObserver* o) { observers.push_back(o); }
  void removeObserver(LifecycleObserver* o) {
    observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
  }
};

}  // namespace engine
