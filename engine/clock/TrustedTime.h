#pragma once
// The rule of the cheat-resistant clock, as a pure calculator: the last stored anchor and
// what the device says now go in, the anchor of this run comes out. An anchor pairs a
// trusted UTC time with the device's time since boot at that moment; while the boot is
// the same, trusted time is the anchor's time plus the time since boot elapsed since, so
// setting the wall clock changes nothing. After a reboot the wall clock is all there is,
// but it may not take the time back before the last trusted one.

#include <optional>
#include <string>
#include <string_view>

#include "engine/clock/DeviceClock.h"

namespace engine {

struct ClockAnchor {
  double utc = 0;      // trusted time, seconds since the Unix epoch, UTC
  double uptime = 0;   // the device's time since boot at that time
  std::string bootId;  // empty: not known
  bool operator==(const ClockAnchor&) const = default;

  // Trusted time at a later reading of the same boot.
  double at(double uptimeNow) const { return utc + (uptimeNow - uptime); }
};

enum class AnchorOrigin {
  FirstStart,  // nothing trusted before: the wall clock
  SameBoot,    // the stored anchor, advanced by the time since boot
  Reboot,      // the wall clock, never before the stored time
};

struct ResolvedAnchor {
  ClockAnchor anchor;
  AnchorOrigin origin = AnchorOrigin::FirstStart;
};

// `stored` is none when there is no anchor or it cannot be trusted. A boot is the same
// when the time since boot has not gone back and the boot ids agree where both are known.
ResolvedAnchor resolveAnchor(const std::optional<ClockAnchor>& stored, const DeviceReading& now,
                             const std::optional<std::string>& bootId);

// The stored form, "UTC UPTIME [BOOT-ID]" with milliseconds; none for anything else.
std::string encodeAnchor(const ClockAnchor& anchor);
std::optional<ClockAnchor> decodeAnchor(std::string_view text);

}  // namespace engine
