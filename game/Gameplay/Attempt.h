#pragma once
// One attempt's outcome, kept in one place: failed or solved and whether that result has
// been taken, the time-star countdown, the pick-ups and the bullet-time tries, and, after a
// success, the score stars revealed one after the other. The game manager owns it and is
// its only writer (the clocks, the bullet and the bullet-time controller report to the game
// manager); it writes the progress records of the attempt at their moments. Everyone else
// holds it as const: they read the fields and follow the events, which are raised at the
// moment each thing happens, so a view never has to poll.

#include <optional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "game/common/GameTypes.h"

namespace engine {
class PreferenceStore;
class Time;
}  // namespace engine

namespace game {

// The end panel's score stars, in the order of its list.
enum class ScoreStar { BulletTime = 0, Time = 1, Scenario = 2 };

class Attempt {
 public:
  struct Events {
    engine::Event<int> bulletTimeTrys;      // tries left: at the start and after each use
    engine::Event<> scenarioStar;           // the bullet touched the star pick-up
    engine::Event<float> starTimeLeft;      // share of the countdown left (1 to 0), each step
    engine::Event<> starTimeOver;           // the countdown has run out
    engine::Event<ScoreStar> starRevealed;  // after a success, each earned star in turn
    engine::Event<> recordFailed;           // a progress record could not be stored
    engine::Event<> recordStored;           // a progress record was stored
  };

  // The level whose records this attempt writes: levelLoaded when it began.
  int levelNumber = 0;
  bool gameOver = false;
  bool passLevel = false;
  bool stopCheck = false;           // the result has been taken
  float getStarTime = 0;            // seconds of the time-star countdown; 0: it never runs out
  bool stopCountTime = false;       // the time star can no longer be earned
  bool isCompleteWithStar = false;  // solved while the countdown still ran
  int currentBulletTimeTrys = 0;
  bool scenarioStarCollected = false;
  bool gemCollected = false;
  engine::Vec3 gemPosition;  // world point where the gem was picked up
  bool gemCredited = false;  // the solved gem level's gem went to the wallet

  // Listening changes nothing of the attempt, so a reader holding it as const may listen.
  Events& events() const { return events_; }

  // --- the game manager's side ---

  // Records are kept only for a level of the level file played for real (Quest, PLAY).
  void Begin(engine::PreferenceStore& prefs, int level, bool keepsRecords);
  // Failure and success clear each other: the report that comes last in a frame decides.
  void Fail();
  void Pass();
  // Failure first, then success, once per attempt; none while neither is reported.
  std::optional<GameState> TakeResult();
  // At the last clock: true when the countdown still ran. The star is frozen either way.
  bool TakeTimeStar();
  void SetBulletTimeTrys(int trys);
  void UseBulletTimeTry();
  void CollectScenarioStar();
  void CollectGem(engine::Vec3 at) {
    gemCollected = true;
    gemPosition = at;
  }
  // Adds the attempt's level to a progress list (see ProgressRecords): recordStored raised
  // once it is; false, and recordFailed raised, when it could not be stored.
  bool Record(std::string_view key);

  // Timed routines, run by the game manager. The countdown starts draining in the frame
  // after it is started, one physics step at a time in game time.
  engine::Routine CountDown(const engine::Time& time);
  // After a success, from 0.5 s on: the earned stars in the order time, bullet time,
  // scenario, 0.1 s apart; the last two are recorded as they are revealed.
  engine::Routine RevealStars();

 private:
  engine::PreferenceStore* prefs_ = nullptr;
  bool keepsRecords_ = false;
  mutable Events events_;
};

}  // namespace game
