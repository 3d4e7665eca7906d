#pragma once
// Local wall-clock time as the game sees it (start of a level, stored dates). The runtime
// sets it every frame: from the OS clock in the window, from --now plus the frame time in
// headless runs, so that traces stay the same from run to run.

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
