#pragma once
// Headless plays of a level from a fresh profile, with shots (taps, or pulls of a
// draggable barrel) at given times, for the solver: the same runtime simulate uses,
// watched through its trace. A tutorial step that pauses play is dismissed the frame after
// it shows, and that click is kept with the shots so that a run can be written out and
// replayed as a simulate input file.
//
// The runtime is built once, and every play runs in a forked copy of the process, so a
// play costs its frames only; a sweep plays a common prefix once and forks each of its
// last shots from the frame that shot starts in.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Math.h"

namespace app {

inline constexpr int kPlayoutFps = 60;
// A pull lasts this long, from a press on the draggable barrel to the release.
inline constexpr double kPullSeconds = 0.3;

// The time of a tap delivered in `frame` (1-based): half a frame early, so the written
// script lands in that frame when replayed.
double tapTimeOfFrame(long frame);

// One input of a route: a tap at the tap point (fires), a pull of the draggable barrel
// from `from` to `to` (fires on release), or a tap on the shooting clock at `from`, which
// starts bullet time and does not fire.
struct PlayoutShot {
  enum class Kind { Tap, Pull, Slow };
  double t = 0;
  Kind kind = Kind::Tap;
  engine::Vec2 from, to;

  bool pull() const { return kind == Kind::Pull; }
  friend bool operator<(const PlayoutShot& a, const PlayoutShot& b);
  friend bool operator==(const PlayoutShot& a, const PlayoutShot& b) = default;
};

// What the last shot of a run led to.
struct ShotOutcome {
  enum class Kind { None, Clock, Won, Failed } kind = Kind::None;
  int clock = -1;          // the clock that took the bullet (its place among the first clocks)
  float turn = 0;          // seconds a turn of that clock's arrow takes
  bool draggable = false;  // that clock is aimed by a pull
  engine::Vec2 at;         // where that clock is
  double endedAt = 0;      // frame time the outcome was known
  double gameTime = 0;     // the game's own time then (tutorial pauses do not count)
  bool starTaken = false;  // the star pick-up had been taken by then
  bool gemTaken = false;   // the gem pick-up had been taken by then
};

// One line of a written input file, at its time.
struct PlayoutInput {
  double t = 0;
  std::string line;
};

class LevelPlayout {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  // A coin attempt from a fresh profile; with `gemAttempt`, a gem attempt of a player who
  // has seen every tutorial, with this level's gem on offer (so nothing pauses play).
  LevelPlayout(CommonOptions common, int level, engine::Vec2 tapPoint, bool gemAttempt = false);
  ~LevelPlayout();
  LevelPlayout(const LevelPlayout&) = delete;
  LevelPlayout& operator=(const LevelPlayout&) = delete;

  // Plays the shots, then follows the last one for up to `follow` seconds (or to the end).
  // `inputs` is filled with the whole run's input, the tutorial clicks included.
  ShotOutcome play(const std::vector<PlayoutShot>& shots, double follow, std::vector<PlayoutInput>* inputs = nullptr);

  // The outcomes of `prefix` followed by each of `last` (in time order), one a shot; it
  // stops at the deadline, so it may hold fewer than `last`.
  std::vector<ShotOutcome> sweep(const std::vector<PlayoutShot>& prefix, const std::vector<PlayoutShot>& last,
                                 double follow, Deadline deadline);

  // The JSON lines of a simulate input file.
  static std::string script(const std::vector<PlayoutInput>& inputs);

  long runs() const { return runs_; }

 private:
  class Run;
  bool ready();

  CommonOptions common_;
  int level_;
  engine::Vec2 tapPoint_;
  bool gemAttempt_;
  long runs_ = 0;
  struct Zygote;
  std::unique_ptr<Zygote> zygote_;
};

}  // namespace app
