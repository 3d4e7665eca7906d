#pragma once
// What the device says the time is: its wall clock (which the player can set), its time
// since boot (which nobody can set, and which goes on while the device sleeps) and its
// zone. The cheat-resistant clock builds its trusted time from these.
//
// SystemDeviceClock reads the OS (the window); FrameDeviceClock is told the run's time
// (headless runs), so that the same arguments give the same readings on every machine.
// Either may hold the wall clock or the time since boot at a given start (--now, --uptime):
// that value then advances with the run's time.

#include <optional>
#include <string>

namespace engine {

struct DeviceReading {
  double wallUtc = 0;  // the wall clock, seconds since the Unix epoch, UTC
  double uptime = 0;   // seconds since boot, suspend included
  int zoneOffset = 0;  // seconds east of UTC of the device's zone now
};

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // Cheap enough for every frame: no allocation, no call that blocks.
  virtual DeviceReading read() const = 0;
  // The id of this boot, where it is known and worth comparing: a reboot followed by a
  // longer uptime still changes it. None where the time since boot is not the device's own.
  virtual const std::optional<std::string>& bootId() const = 0;
};

// The OS's clocks: CLOCK_REALTIME, CLOCK_BOOTTIME, the zone of localtime_r and the boot id
// of /proc/sys/kernel/random/boot_id. `wallLocalStart` (local seconds) and `uptimeStart`
// replace the device's values with ones that advance in real time from construction.
class SystemDeviceClock final : public DeviceClock {
 public:
  SystemDeviceClock(std::optional<double> wallLocalStart, std::optional<double> uptimeStart);
  DeviceReading read() const override;
  const std::optional<std::string>& bootId() const override { return bootId_; }

 private:
  double realUptimeAtStart_ = 0;
  std::optional<double> wallUtcStart_;
  std::optional<double> uptimeStart_;
  std::optional<std::string> bootId_;
  // The zone is looked up again once a minute (summer time, a changed zone setting), not
  // every frame.
  mutable int zoneOffset_ = 0;
  mutable double nextZoneCheck_ = 0;
};

// Start values advanced by the run's time as the caller sets it; the zone is UTC, so
// headless local times read as the given ones on any machine. It has no boot id.
class FrameDeviceClock final : public DeviceClock {
 public:
  FrameDeviceClock(double wallLocalStart, double uptimeStart) : wallStart_(wallLocalStart), uptimeStart_(uptimeStart) {}
  void setElapsed(double seconds) { elapsed_ = seconds; }
  DeviceReading read() const override { return {wallStart_ + elapsed_, uptimeStart_ + elapsed_, 0}; }
  const std::optional<std::string>& bootId() const override { return noBootId_; }

 private:
  double wallStart_;
  double uptimeStart_;
  double elapsed_ = 0;
  std::optional<std::string> noBootId_;
};

// Seconds east of UTC of the device's zone at that instant.
int zoneOffsetAt(double utcSeconds);

// The OS's wall clock now, in local seconds (the zone offset applied), whatever the game
// trusts: for what the OS itself schedules by its own clock.
double osLocalSeconds();

}  // namespace engine
