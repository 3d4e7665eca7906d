#pragma once
// The time the game trusts, behind the LocalClock every reader uses: it does not follow
// the device's wall clock while the boot is the same (see TrustedTime.h for the rule).
// Its anchor lives in the verified preference store under "CLOCK_ANCHOR"; an anchor whose
// digest fails was edited to move time and is not trusted (one log line; the wall clock
// then stands alone, as after a reboot with nothing before it).
//
// The runtime calls start() once, update() before every frame and finish() at the end.
// update() reads the device clock and sets the LocalClock's local seconds (UTC plus the
// zone offset now, so that travelling is not a clock change); it stores the anchor again
// every few minutes so "the last trusted time" stays recent, and applies a time source's
// answer (the network) when one has come. Writes are few: each one shows in a trace.

#include <memory>
#include <optional>

#include "engine/clock/DeviceClock.h"
#include "engine/clock/LocalClock.h"
#include "engine/clock/NetworkTime.h"
#include "engine/clock/TrustedTime.h"

namespace engine {

class VerifiedPreferenceStore;

class CheatResistantClock {
 public:
  static constexpr const char* kAnchorKey = "CLOCK_ANCHOR";
  // Five minutes of play between stored anchors: a crash loses at most that much of the
  // floor a reboot is held to, for one write per five minutes.
  static constexpr double kSaveInterval = 300;
  // A network answer closer than this is taken as agreeing: its Date has whole seconds
  // and the request took some time, and a small jump back would only make timers stutter.
  static constexpr double kCorrectionTolerance = 2;

  // Neither is owned; both must outlive this clock.
  CheatResistantClock(VerifiedPreferenceStore& prefs, const DeviceClock& device, LocalClock& out);

  // Reads the stored anchor, settles this run's, stores it and sets the local clock.
  void start();
  // Before each frame: the local clock from the device's time since boot; a source's
  // answer is applied here, between frames.
  void update();
  // Stores the anchor one last time (the runtime's end).
  void finish();

  // A second opinion (the network), polled by update(); none stops polling.
  void setTimeSource(std::unique_ptr<TimeSource> source) { source_ = std::move(source); }
  // Moves trusted time to `utc` now, when it is off by more than the tolerance.
  void correct(double utc);

  // Trusted UTC seconds as of the last update().
  double trustedUtc() const { return trustedUtc_; }
  const ClockAnchor& anchor() const { return anchor_; }
  AnchorOrigin origin() const { return origin_; }

 private:
  std::optional<ClockAnchor> storedAnchor() const;
  void save(const DeviceReading& now);
  void publish(const DeviceReading& now);

  VerifiedPreferenceStore& prefs_;
  const DeviceClock& device_;
  LocalClock& out_;
  std::unique_ptr<TimeSource> source_;
  ClockAnchor anchor_;
  AnchorOrigin origin_ = AnchorOrigin::FirstStart;
  double trustedUtc_ = 0;
  double lastSavedUptime_ = 0;
};

}  // namespace engine
