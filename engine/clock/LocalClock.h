#pragma once
// Local wall-clock time as the game sees it (start of a level, stored dates). It is set
// before every frame by the cheat-resistant clock (CheatResistantClock.h): trusted time,
// which does not follow changes of the device's clock, plus the zone offset now. Bare test
// engines set it themselves.

namespace engine {

class LocalClock {
 public:
  // Seconds since the Unix epoch, in local time (the zone offset already applied).
  double now() const { return now_; }
  void set(double secondsSinceEpoch) { now_ = secondsSinceEpoch; }

 private:
  double now_ = 0;
};

}  // namespace engine
