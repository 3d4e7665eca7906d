#pragma once
// The platform packages of a run, as the game reaches them: the ad SDK, native alerts, the
// screenshot sharer, haptics, the device keys, and whether the run behaves as on a phone.
// The runtime owns the services and this bundle, which registers itself with the engine
// services; game code asks MobileServices::of(services()). Any member may be null (tests
// that leave a service out): callers then skip what needs it.

#include "engine/core/Services.h"

namespace engine {

class AdMediation;
class NativeAlerts;
class ScreenshotShare;
class Haptics;
class DeviceKeys;

class MobileServices final : public LifecycleObserver {
 public:
  explicit MobileServices(Services& services) : services_(services) { services_.addObserver(this); }
  ~MobileServices() override { services_.removeObserver(this); }
  MobileServices(const MobileServices&) = delete;
  MobileServices& operator=(const MobileServices&) = delete;

  static MobileServices* of(const Services& services) {
    for (LifecycleObserver* o : services.observers)
      if (auto* m = dynamic_cast<MobileServices*>(o)) return m;
    return nullptr;
  }

  AdMediation* ads = nullptr;
  NativeAlerts* alerts = nullptr;
  ScreenshotShare* share = nullptr;
  Haptics* haptics = nullptr;
  DeviceKeys* keys = nullptr;
  bool isMobilePlatform = false;

 private:
  Services& services_;
};

}  // namespace engine
