#pragma once
// One headless play of a level from a fresh profile, with taps at given times, for the
// solver: the same runtime simulate uses, watched through its trace. A tutorial step that
// pauses play is dismissed the frame after it shows, and that click is kept with the taps
// so that the run can be written out and replayed as a simulate input file.

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Math.h"

namespace app {

inline constexpr int kPlayoutFps = 60;

// The time of a tap delivered in `frame` (1-based): half a frame early, so the written
// script lands in that frame when replayed.
double tapTimeOfFrame(long frame);

// What the last tap of a run led to.
struct ShotOutcome {
  enum class Kind { None, Clock, Won, Failed } kind = Kind::None;
  int clock = -1;          // the clock that took the bullet (its place among the first clocks)
  float turn = 0;          // seconds a turn of that clock's arrow takes
  double endedAt = 0;      // frame time the outcome was known
  double gameTime = 0;     // the game's own time then (tutorial pauses do not count)
  bool starTaken = false;  // the star pick-up had been taken by a win
};

struct PlayoutInput {
  double t = 0;
  std::string click;  // empty: a tap at the tap point
};

class LevelPlayout {
 public:
  LevelPlayout(CommonOptions common, int level, engine::Vec2 tapPoint);

  // Plays the taps, then follows the last one for up to `follow` seconds (or to the end).
  // `inputs` is filled with the whole run's input, the tutorial clicks included.
  ShotOutcome play(const std::vector<double>& taps, double follow, std::vector<PlayoutInput>* inputs = nullptr);

  // The JSON lines of a simulate input file.
  std::string script(const std::vector<PlayoutInput>& inputs) const;

  long runs() const { return runs_; }

 private:
  CommonOptions common_;
  int level_;
  engine::Vec2 tapPoint_;
  long runs_ = 0;
};

}  // namespace app
