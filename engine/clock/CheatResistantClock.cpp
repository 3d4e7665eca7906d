/*
 * Keeps a trusted UTC time by adding the device's time since boot to an anchor, and feeds it to
 * the game's local clock. start() has to run first: it settles anchor_, on which update(),
 * correct() and finish() build. save() moves the anchor to the present and stores it, while
 * publish() derives the UTC and the local time from it without changing it.
 */
#include "engine/clock/CheatResistantClock.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/VerifiedPreferenceStore.h"

namespace engine {

CheatResistantClock::CheatResistantClock(VerifiedPreferenceStore& prefs, const DeviceClock& device, LocalClock& out)
    : prefs_(prefs), device_(device), out_(out) {}

std::optional<ClockAnchor> CheatResistantClock::storedAnchor() const {
  // A missing key is the normal first start, so it passes without a warning.
  if (!prefs_.hasKey(kAnchorKey)) return std::nullopt;
  if (!prefs_.verify(kAnchorKey)) {
    logWarn("the stored clock anchor does not match its digest; trusting the device's clock instead");
    return std::nullopt;
  }
  std::optional<ClockAnchor> anchor = decodeAnchor(prefs_.getString(kAnchorKey));
  if (!anchor) logWarn("the stored clock anchor cannot be read; trusting the device's clock instead");
  return anchor;
}

void CheatResistantClock::start() {
  const DeviceReading now = device_.read();
  ResolvedAnchor resolved = resolveAnchor(storedAnchor(), now, device_.bootId());
  anchor_ = resolved.anchor;
  origin_ = resolved.origin;
  save(now);
  publish(now);
}

void CheatResistantClock::update() {
  if (source_) {
    if (std::optional<TimeAnswer> answer = source_->poll()) {
      if (answer->utc) {
        correct(*answer->utc);
      } else {
        logWarn(answer->problem + "; the clock goes on from the device's time since boot");
      }
      // A source gives one answer, good or bad, so it is dropped after it and later frames skip
      // the polling.
      source_.reset();
    }
  }
  const DeviceReading now = device_.read();
  if (now.uptime - lastSavedUptime_ >= kSaveInterval) save(now);
  publish(now);
}

void CheatResistantClock::finish() { save(device_.read()); }

void CheatResistantClock::correct(double utc) {
  const DeviceReading now = device_.read();
  // With an anchor of 1000 s at uptime 50, uptime 80 gives 1030: an answer of 1031 is ignored, one
  // of 1040 becomes the new anchor.
  const double off = utc - anchor_.at(now.uptime);
  if (std::abs(off) <= kCorrectionTolerance) return;
  anchor_ = {utc, now.uptime, anchor_.bootId};
  logInfo("the network's time moves the clock by " + std::to_string(std::lround(off)) + " s");
  save(now);
  publish(now);
}

void CheatResistantClock::save(const DeviceReading& now) {
  // Re-anchored at this moment, so the stored time is the latest trusted one.
  anchor_ = {anchor_.at(now.uptime), now.uptime, anchor_.bootId};
  prefs_.setString(kAnchorKey, encodeAnchor(anchor_));
  // update() counts its interval from here, so a save made by correct() also puts off the next
  // periodic one.
  lastSavedUptime_ = now.uptime;
}

void CheatResistantClock::publish(const DeviceReading& now) {
  trustedUtc_ = anchor_.at(now.uptime);
  out_.set(trustedUtc_ + now.zoneOffset);
}

}  // namespace engine
