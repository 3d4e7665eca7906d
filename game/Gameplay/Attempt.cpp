/*
 * Tracks one attempt at a level: its result, its three stars and the records they earn, reported
 * through events. Begin comes first, as Record needs its preferences. TakeTimeStar must run before
 * TakeResult, which sets stopCountTime and so ends the chance of the time star. RevealStars reads
 * what the others left.
 */
#include "game/Gameplay/Attempt.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/time/Time.h"
#include "game/Gameplay/ProgressRecords.h"

namespace game {

using namespace engine;

void Attempt::Begin(PreferenceStore& prefs, int level, bool keepsRecords) {
  prefs_ = &prefs;
  levelNumber = level;
  keepsRecords_ = keepsRecords;
}

// Fail and Pass clear each other's flag, so the later call decides until TakeResult has run.
void Attempt::Fail() {
  gameOver = true;
  passLevel = false;
}

void Attempt::Pass() {
  passLevel = true;
  gameOver = false;
}

// Gives the result once; stopCheck makes later calls return nothing.
std::optional<GameState> Attempt::TakeResult() {
  if (stopCheck || !(gameOver || passLevel)) return std::nullopt;
  stopCheck = true;
  stopCountTime = true;
  return gameOver ? GameState::GameOver : GameState::LevelCompleted;
}

bool Attempt::TakeTimeStar() {
  isCompleteWithStar = !stopCountTime;
  stopCountTime = true;
  return isCompleteWithStar;
}

void Attempt::SetBulletTimeTrys(int trys) {
  currentBulletTimeTrys = trys;
  events_.bulletTimeTrys.raise(currentBulletTimeTrys);
}

void Attempt::UseBulletTimeTry() { SetBulletTimeTrys(currentBulletTimeTrys - 1); }

void Attempt::CollectScenarioStar() {
  scenarioStarCollected = true;
  events_.scenarioStar.raise();
}

bool Attempt::Record(std::string_view key) {
  // Having nothing to store counts as success, not as a failed record.
  if (!keepsRecords_) return true;
  VX_ASSERT(prefs_, "an attempt writes records only after it has begun");
  if (ProgressRecords::CheckAndSaveLevel(*prefs_, key, levelNumber)) {
    events_.recordStored.raise();
    return true;
  }
  events_.recordFailed.raise();
  return false;
}

Routine Attempt::CountDown(const Time& time) {
  // Zero means no time limit: neither time event is raised.
  if (getStarTime == 0) co_return;
  co_await nextFrame;
  const float total = getStarTime;
  float left = total;
  while (left > 0) {
    left -= time.deltaTime();
    // The last step can overshoot: 0.01 left minus 0.02 is raised as 0.
    events_.starTimeLeft.raise(std::clamp(left / total, 0.0f, 1.0f));
    co_await nextFixedStep;
  }
  stopCountTime = true;
  events_.starTimeOver.raise();
}

Routine Attempt::RevealStars() {
  co_await WaitForSeconds{0.5f};
  if (isCompleteWithStar) {
    events_.starRevealed.raise(ScoreStar::Time);
    co_await WaitForSeconds{0.1f};
  }
  // One unused try is enough for this star.
  if (currentBulletTimeTrys > 0) {
    events_.starRevealed.raise(ScoreStar::BulletTime);
    Record(ProgressRecords::LEVEL_STAR_BY_BULLETTIME);
    co_await WaitForSeconds{0.1f};
  }
  if (scenarioStarCollected) {
    Record(ProgressRecords::LEVEL_STAR_COLLECTED);
    events_.starRevealed.raise(ScoreStar::Scenario);
  }
}

}  // namespace game
