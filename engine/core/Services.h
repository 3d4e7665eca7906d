#pragma once
// The few services every object can reach through its scene. The core only names them;
// each layer provides its own class, and the runtime that owns them fills this in.

#include <algorithm>
#include <vector>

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
class Renderer;
class LocalClock;
class AdMediation;
class NativeAlerts;
class ScreenshotShare;
class Haptics;
class DeviceKeys;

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
  Renderer* renderer = nullptr;  // absent in headless runs
  LocalClock* clock = nullptr;
  // The platform's packages: the ad SDK, native alerts, screenshot and share, haptics,
  // the device keys, and whether the run behaves as on a phone.
  AdMediation* ads = nullptr;
  NativeAlerts* alerts = nullptr;
  ScreenshotShare* share = nullptr;
  Haptics* haptics = nullptr;
  DeviceKeys* keys = nullptr;
  bool isMobilePlatform = false;

  std::vector<LifecycleObserver*> observers;
  void addObserver(LifecycleObserver* o) { observers.push_back(o); }
  void removeObserver(LifecycleObserver* o) {
    observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
  }
};

}  // namespace engine
