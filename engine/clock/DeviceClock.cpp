#include "engine/clock/DeviceClock.h"

#include <time.h>

#include <cctype>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

double realUptime() {
  timespec ts{};
#ifdef CLOCK_BOOTTIME
  // Counts suspend too, unlike CLOCK_MONOTONIC; a system that names it but has none (the
  // browser page) would otherwise read a clock that never moves.
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) clock_gettime(CLOCK_MONOTONIC, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double realWallUtc() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The kernel's random id of this boot; none where the file is absent or odd.
std::optional<std::string> readBootId() {
  std::ifstream in("/proc/sys/kernel/random/boot_id");
  std::string id;
  if (!(in >> id) || id.empty() || id.size() > 64) return std::nullopt;
  for (char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '-') return std::nullopt;
  return id;
}

constexpr double kZoneCheckInterval = 60;

}  // namespace

double osLocalSeconds() {
  const double utc = realWallUtc();
  return utc + zoneOffsetAt(utc);
}

int zoneOffsetAt(double utcSeconds) {
  time_t t = static_cast<time_t>(std::floor(utcSeconds));
  tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

SystemDeviceClock::SystemDeviceClock(std::optional<double> wallLocalStart, std::optional<double> uptimeStart)
    : realUptimeAtStart_(realUptime()), uptimeStart_(uptimeStart) {
  tzset();
  if (wallLocalStart) {
    // A local time names a UTC instant through the zone's offset at that instant; twice,
    // so that a start beside a summer-time change takes the offset of its own side.
    double utc = *wallLocalStart - zoneOffsetAt(*wallLocalStart);
    wallUtcStart_ = *wallLocalStart - zoneOffsetAt(utc);
  }
  // A given uptime is not this boot's, so its id says nothing about it.
  if (!uptimeStart_) bootId_ = readBootId();
}

DeviceReading SystemDeviceClock::read() const {
  const double up = realUptime();
  const double elapsed = up - realUptimeAtStart_;
  DeviceReading r;
  r.wallUtc = wallUtcStart_ ? *wallUtcStart_ + elapsed : realWallUtc();
  r.uptime = uptimeStart_ ? *uptimeStart_ + elapsed : up;
  if (elapsed >= nextZoneCheck_) {
    tzset();
    zoneOffset_ = zoneOffsetAt(r.wallUtc);
    nextZoneCheck_ = elapsed + kZoneCheckInterval;
  }
  r.zoneOffset = zoneOffset_;
  return r;
}

}  // namespace engine
