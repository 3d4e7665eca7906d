/*
 * Runs one attempt in the play scene from setup to outcome. start() builds the level from its
 * record, or fills the field for Endless, and moves the state on to Playing. Shots and the reports
 * from clocks and collectibles then change attempt_, which update() polls for a result; it turns
 * that result into the final state, the analytics event, the saved score and the gem credit.
 * Delayed steps run as routines on this object, so a random shooting clock is armed only after
 * clockScaleUpTime has passed since the field was filled. The gem and progress functions pass
 * their work on to GemWallet and ProgressRecords.
 */
#include "game/Gameplay/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "engine/analytics/Analytics.h"
#include "engine/clock/LocalClock.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"
#include "engine/kit/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "game/Barrels/HazardController.h"
#include "game/Barrels/PortalAssemblerController.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Economy/GemWallet.h"
#include "game/Gameplay/BulletController.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/EndlessClockGenerator.h"
#include "game/Gameplay/LevelCatalog.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/Achievements.h"
#include "game/Levels/TimeGemsController.h"
#include "game/common/PlayView.h"
#include "game/common/StorageAlerts.h"

namespace game {

using namespace engine;

Event<GameState, GameState> GameManager::GameStateChanged;
Event<int> GameManager::OnCurrencyChangedEvent;

// The field is written before the event is raised, so a listener that calls getGameState() sees
// the new value, and one that sets the same state again returns at the first line instead of
// recursing.
void GameManager::setGameState(GameState state) {
  if (state == _gameState) return;
  GameState old = _gameState;
  _gameState = state;
  if (Trace* t = services().trace; t && t->enabled())
    t->emit("GameStateChanged", TraceFields{{"new", toString(state)}, {"old", toString(old)}});
  GameStateChanged.raise(state, old);
}

bool GameManager::LevelExistsVerify(const Services& s, int level) { return LevelCatalog::exists(*s.resources, level); }

void GameManager::start() {
  VX_ASSERT(bulletTimeController, "the bullet-time controller sits on the game manager's object");
  setGameState(GameState::Prepare);
  // An Endless run has no level of its own, and the editor saves nothing: neither keeps
  // the Quest progress records.
  attempt_.Begin(*services().prefs, levelLoaded,
                 gameEnvironment == GameEnvironment::PLAY && gameMode == GameMode::Quest);
  // The attempt lives in this object: the subscription ends with it. Told once an attempt.
  attempt_.events().recordFailed.subscribe([this] {
    // exchange returns the old flag while setting it, so the first failed write gets past this
    // line and later ones return here.
    if (std::exchange(toldRecordFailed_, true)) return;
    TellStorage(services(), StorageNotice::SaveFailed);
  });
  attempt_.events().recordStored.subscribe([this] { Achievements::ProgressStored(services()); });
  startRoutine(*this, WaitForClockScaleUp());

  // The editor works on the clocks already in the scene: they are refreshed, and the state stays
  // Prepare with no level load, countdown or run.
  if (gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    std::vector<ClockController*> clocks;
    liveClocks(clocks);
    for (ClockController* c : clocks) c->UpdateClockState();
    return;
  }

  if (gameMode == GameMode::Quest) {
    std::optional<LevelData> level = LevelCatalog::LoadLevelData(*services().resources, levelLoaded);
    // Without a readable record the state stays Prepare: no objects are built, no countdown starts
    // and no analytics event is sent.
    if (!level) {
      logError("level " + std::to_string(levelLoaded) + " cannot be played: no readable record");
      return;
    }
    attempt_.SetBulletTimeTrys(level->bulletTimeShoots);
    AskTutorialSteps();
    // level is moved from here on, so the lines below read _currentLevelData. SendLevelEvent also
    // needs it set, as it reports nothing without a level record.
    _currentLevelData = std::move(level);
    attempt_.getStarTime = _currentLevelData->getStarTime;
    for (const ClockData& record : _currentLevelData->listClockData) CreateClockByClockData(record);
    startLevelTime = services().clock->now();
    SendLevelEvent("LevelLoaded_", false);
    // The handle is kept so that update() can stop the countdown once the attempt has a result.
    countdown_ = startRoutine(*this, attempt_.CountDown(*services().time));
  } else if (gameMode == GameMode::Endless) {
    StartEndlessRun();
  }
  // An Endless run that failed in StartEndlessRun comes through here as well: the state becomes
  // Playing first, and update() then takes the failure and moves it on to GameOver.
  setGameState(GameState::Playing);
}

Routine GameManager::WaitForClockScaleUp() {
  co_await WaitForSeconds{clockScaleUpTime};
  allowShooting = true;
}

// Types without a case of their own get the normal clock. The result refers to a member of this
// object and may be an empty template, so callers test it before instantiating.
const ObjectTemplate& GameManager::GetClock(ClockType clockType) const {
  switch (clockType) {
    case ClockType::HAZARD: return hazardTemplate;
    case ClockType::WALL_HAZARD: return hazardWallTemplate;
    case ClockType::STAR: return starTemplate;
    case ClockType::CHANGEDIR180: return changeDir180Barrel;
    case ClockType::CHANGEDIR90: return ninetyAngleBarrel;
    case ClockType::RANDOMDIRECTION: return randomDirectionBarrel;
    case ClockType::NINETYBACK: return ninetyBack;
    case ClockType::MORNING_HAZARD: return morningStar;
    case ClockType::REFLECTWALL: return reflectWall;
    case ClockType::PORTAL: return portalTemplate;
    case ClockType::GEM: return levelGem;
    case ClockType::LIGHTNING: return lightningHazardTemplate;
    case ClockType::DART_HAZARD: return dartHazardTemplate;
    case ClockType::DRAGGABLE: return draggableBarrel;
    case ClockType::PORTAL_ASSEMBLER: return portalAssemblerTemplate;
    default: return normalClockTemplate;
  }
}

// The record is taken by value because its scale is corrected in place. Each component block
// applies only when the template carries that component, and UpdateClockState comes after the
// fields are filled so that it works on the record's values.
GameObject* GameManager::CreateClockByClockData(ClockData record) {
  // A gem record is built only when the run's reward is a gem. The editor lets it through whatever
  // the reward is.
  if (record.clockType == ClockType::GEM && rewardType != GameRewardType::Gem &&
      gameEnvironment != GameEnvironment::LEVEL_EDITOR)
    return nullptr;
  if (record.clockType == ClockType::PORTAL_ASSEMBLER && record.portals.size() < 2) {
    // A pair cannot be placed from fewer than two entries: build nothing rather than half.
    char where[64];
    std::snprintf(where, sizeof where, "(%g, %g)", record.position.x, record.position.y);
    logError("level " + std::to_string(levelLoaded) + ": the portal pair record at " + where + " has " +
             std::to_string(record.portals.size()) + " portal entries of the 2 it needs; skipped");
    return nullptr;
  }
  const ObjectTemplate& tmpl = GetClock(record.clockType);
  if (!tmpl) {
    logError("no template for clock type " + std::to_string(static_cast<int>(record.clockType)));
    return nullptr;
  }
  GameObject& obj = scene().instantiate(tmpl, Vec3{record.position.x, record.position.y, 0});
  // A z scale of 0 would flatten the object along z, so it is read as 1: (0.5, 0.5, 0) becomes
  // (0.5, 0.5, 1).
  if (record.scale.z == 0) record.scale.z = 1;
  obj.transform().setLocalScale(record.scale);
  obj.transform().setRotation(record.rotation);

  if (auto* tween = obj.getComponent<TweenBaseController>()) {
    tween->direction = record.arrowRoratingDirection;
    tween->rotationSpeed = record.arrowRotatingSpeed;
    tween->movementVector = record.movementVector;
    tween->movementVelocity = record.movementVelocity;
    tween->waitTime = record.waitTime;
  }
  if (auto* hazard = obj.getComponent<HazardTweener>()) {
    hazard->movementVector = record.movementVector;
    hazard->movementVelocity = record.movementVelocity;
    hazard->waitTime = record.waitTime;
    // Enabled only after the three values above are copied, so the tween starts with the record's
    // movement and not the template's.
    hazard->EnableTween();
  }
  auto* clock = obj.getComponent<ClockController>();
  if (clock) {
    clock->arrowRotatingDirection = record.arrowRoratingDirection;
    clock->isShootingClock = record.isShootingClock;
  }
  if (record.clockType == ClockType::PORTAL_ASSEMBLER) {
    if (auto* assembler = obj.getComponent<PortalAssemblerController>()) {
      auto place = [](GameObject* portal, const PortalData& data) {
        if (!portal) return;
        portal->transform().setPosition({data.position.x, data.position.y, 0});
        portal->transform().setRotation(data.rotation);
        portal->transform().setLocalScale(data.scale);
      };
      // The size check at the top guarantees entries 0 and 1. The first places the red portal and
      // the second the blue one; further entries are ignored.
      place(assembler->portalRed.get(), record.portals[0]);
      place(assembler->portalBlue.get(), record.portals[1]);
    }
  }
  if (clock) {
    if (gameEnvironment == GameEnvironment::PLAY) clock->UpdateClockState();
    // Only a clock that does not hold the bullet gets its indicator switched on here. It is
    // mirrored before it is activated, so it does not first appear pointing the wrong way.
    if (!clock->isShootingClock) {
      if (GameObject* indicator = clock->rotationArrowReference.get()) {
        clock->SetIndicatorMirrored(record.arrowRoratingDirection == ArrowRotatingDirection::COUNTER_CLOCKWISE);
        indicator->setActive(true);
      }
    }
  }
  return &obj;
}

// A destroyed clock can still be found while its destruction is pending. Dropping those keeps a
// clock that is on its way out from being chosen as shooter or scaled down again.
void GameManager::liveClocks(std::vector<ClockController*>& out) const {
  scene().findObjectsOfType(out);
  std::erase_if(out, [](ClockController* c) { return c->gameObject().destroyPending(); });
}

// Polled on each update, but the rest runs only when TakeResult hands over a result. The countdown
// is stopped before GameStateChanged is raised, so it no longer runs when listeners react.
void GameManager::update() {
  std::optional<GameState> result = attempt_.TakeResult();
  if (!result) return;
  stopRoutine(*this, countdown_);
  setGameState(*result);
  if (*result == GameState::GameOver) {
    SendLevelEvent("LevelFailed_", false);
    if (gameEnvironment == GameEnvironment::PLAY) PlayCue("gameOver");
    std::vector<ClockController*> clocks;
    liveClocks(clocks);
    // Handles replace the raw pointers because scaling one clock down could remove another from
    // the scene; a handle to a clock that is gone tests false and is skipped.
    std::vector<Handle<ClockController>> handles(clocks.begin(), clocks.end());
    for (auto& h : handles)
      if (h) h->ScaleDownAndDestroy();
    SaveBestEndlessScore();
  } else {
    SendLevelEvent("LevelCompleted_", true);
    SaveBestEndlessScore();
    if (gameEnvironment == GameEnvironment::PLAY) {
      // Credited before the stars are revealed, so attempt_.gemCredited is already settled when
      // that routine starts.
      CreditLevelGem();
      startRoutine(*this, attempt_.RevealStars());
    }
  }
}

void GameManager::FailAttempt() { attempt_.Fail(); }

void GameManager::SolveLevelAt(Vec3 position) {
  if (gameEnvironment == GameEnvironment::PLAY) {
    attempt_.Record(LEVEL_SOLVED);
    PlayEffectAt(completeCircuitParticle.get(), position);
    if (attempt_.TakeTimeStar()) {
      PlayCue("passLevelWithStar");
      attempt_.Record(LEVEL_HAS_STAR);
      // Stays until the scene is unloaded.
      SpawnEffect(passLevelWithStarParticle, {0, 0, 0}, false);
    } else {
      PlayCue("passLevel");
      SpawnEffect(passLevelParticle, {0, 0, 0}, true);
    }
  }
  // Pass comes last, after the records and the star decision, so the result that update() takes
  // stands for a finished report. It also runs outside PLAY, where records and effects are left
  // out.
  attempt_.Pass();
}

// A gem level's gem is the player's once the level is solved with the gem reached; the
// entry then reads as taken, so solving it again gives nothing more.
void GameManager::CreditLevelGem() {
  TimeGemsController* gems = GemsController();
  if (!gems || !TimeGemsController::GemsAreEnabled(*services().prefs)) return;
  // The lookup takes a number one below levelLoaded, so level 5 asks for 4. The mark below uses
  // the entry's own levelId instead.
  auto entry = gems->GetLevelWithGem(levelLoaded - 1);
  if (!entry || entry->gemCollected || !attempt_.gemCollected) return;
  // The gem and its entry's mark hold together: never a gem twice, never a mark without it.
  VerifiedPreferenceStore& verified = *services().verifiedPrefs;
  const int levelId = entry->levelId;
  // The && skips the mark when the gem cannot be staged, and a false from either step makes the
  // whole transaction report failure.
  if (!verified.transaction([&] { return StageGems(services(), 1) && gems->OverrideGemLevel(levelId); })) {
    TellStorage(services(), StorageNotice::SaveFailed);
    return;
  }
  // Listeners are told only after the commit, so they hear a balance that is really stored. After
  // a failed save neither this line nor the gemCredited flag is reached.
  AnnounceGems(services());
  attempt_.gemCredited = true;
}

// The level number goes into both the event name and the levelId parameter: prefix "LevelFailed_"
// at level 12 sends "LevelFailed_12". The time is measured from startLevelTime, which start() sets
// before the first event.
void GameManager::SendLevelEvent(const char* prefix, bool withTime) {
  // Only attempts of a level record are reported (no Endless, no editor).
  if (!_currentLevelData || gameMode != GameMode::Quest) return;
  std::vector<AnalyticsParam> params{{"levelId", AnalyticsValue{int64_t{levelLoaded}}}};
  if (withTime) params.push_back({"completeTime", AnalyticsValue{services().clock->now() - startLevelTime}});
  services().analytics->CustomEvent(prefix + std::to_string(levelLoaded), params);
}

void GameManager::HandleShootButton() {
  if (!allowShooting) return;
  // Closed before anything else happens, so a second press cannot fire another bullet while this
  // shot is under way.
  allowShooting = false;
  // Bullet time ends before the search for a shooter, so a press ends it even when no clock holds
  // the bullet.
  if (bulletTimeController->bulletTimeActive) bulletTimeController->NormalizeTime();

  std::vector<ClockController*> clocks;
  liveClocks(clocks);
  auto it = std::find_if(clocks.begin(), clocks.end(), [](ClockController* c) { return c->isShootingClock; });
  if (it == clocks.end()) {
    // Nothing holds the bullet (e.g. while a new shooting clock is being chosen): keep
    // shooting possible for when one is armed instead of locking the attempt.
    allowShooting = true;
    return;
  }
  ClockController& shooter = **it;
  Vec2 from = shooter.BulletPosition();
  if (ObjectPool* pool = shootParticlePool.get()) pool->Spawn(Vec3{from, 0}, shooter.BulletOrientation());
  VX_ASSERT(bulletTemplate, "the play scene gives the game manager its bullet");
  GameObject& bullet = scene().instantiate(bulletTemplate, Vec3{from, 0});
  auto* b = bullet.getComponent<BulletController>();
  VX_ASSERT(b, "the bullet template carries a BulletController");
  b->movingDirection = shooter.ShootingDirection();
  PlayCue("cannonShot");
  // The shooter goes last because the bullet's position, orientation and direction are all read
  // from it above. From here on liveClocks no longer returns it.
  scene().destroy(shooter.gameObject());
}

void GameManager::OnStarCollected(Vec3 position) {
  if (ParticleSystem* p = coinParticle.get()) {
    p->transform().setPosition(position);
    p->play();
  }
  // Outside the if, so the star counts even when the scene has no coin particle.
  attempt_.CollectScenarioStar();
}

void GameManager::OnGemCollected(Vec3 position) {
  attempt_.CollectGem(position);
  if (ParticleSystem* p = gemBlastParticle.get()) {
    p->transform().setPosition(position);
    p->play();
  }
}

void GameManager::UseBulletTimeTry() { attempt_.UseBulletTimeTry(); }

void GameManager::HandleBigBulletEvent() { isBigBulletClock = true; }

void GameManager::HandleChangeSpeedEvent(bool) {}

// Clears the field, refills it from the spawn points and arms a random clock after the scale-up
// wait. Endless uses the generator, which respects maxClocks; other modes put one normal clock at
// each spawn point. Old clocks whose destruction is still pending are kept out of the random
// choice by liveClocks.
void GameManager::HandleFillGridEvent() {
  std::vector<ClockController*> clocks;
  scene().findObjectsOfType(clocks);
  for (ClockController* c : clocks) scene().destroy(c->gameObject());
  if (gameMode == GameMode::Endless) {
    EndlessClockGenerator(*this).FillSpawnPoints();
  } else {
    for (Transform* spawn : transform().children()) {
      Vec3 p = spawn->position();
      CreateClockByPosition(p.xy(), normalClockTemplate);
    }
  }
  startRoutine(*this, WaitAndRandomAShootingClock());
}

// Creates a clock with random size and turning direction. One factor serves x and y, so it stays
// round: with the default limits it lies between 0.4 and 0.7. A draw of 0.3 turns it clockwise,
// 0.8 counter-clockwise. The result is null for an empty template or one without a
// ClockController, so callers must check it.
ClockController* GameManager::CreateClockByPosition(Vec2 pos, const ObjectTemplate& clockTemplate) {
  if (!clockTemplate) return nullptr;
  GameObject& obj = scene().instantiate(clockTemplate, Vec3{pos, 0});
  Random& rnd = *services().random;
  float s = rnd.range(minClockScale, maxClockScale);
  obj.transform().setLocalScale({s, s, 1});
  auto* clock = obj.getComponent<ClockController>();
  if (!clock) return nullptr;
  clock->arrowRotatingDirection =
      rnd.value() <= 0.5f ? ArrowRotatingDirection::CLOCKWISE : ArrowRotatingDirection::COUNTER_CLOCKWISE;
  clock->ScaleClockUp();
  clock->UpdateClockState();
  return clock;
}

Routine GameManager::WaitAndRandomAShootingClock() {
  // The candidates are collected after this wait, so a clock destroyed in the meantime cannot be
  // armed.
  co_await WaitForSeconds{clockScaleUpTime};
  RandomAShootingClock();
}

void GameManager::RandomAShootingClock() {
  std::vector<ClockController*> clocks;
  liveClocks(clocks);
  if (clocks.empty()) return;
  // The index relies on range leaving out its upper bound: 5 clocks give 0 to 4. The empty check
  // above keeps the range from being empty.
  ClockController* chosen = clocks[static_cast<size_t>(services().random->range(0, static_cast<int>(clocks.size())))];
  // The flag is set before UpdateClockState and KeepAWayOn, which both expect this clock to be the
  // shooting one already.
  chosen->isShootingClock = true;
  chosen->UpdateClockState();
  if (gameMode == GameMode::Endless) EndlessClockGenerator(*this).KeepAWayOn(*chosen);
}

// Endless: the field is filled from the spawn points and a random clock is armed, as the
// fill-grid event does; with nothing to fill, the run is over before it began.
void GameManager::StartEndlessRun() {
  endlessScore = 0;
  bestEndlessScore = services().prefs->getInt(BEST_ENDLESS_SCORE, 0);
  if (bestEndlessScore < 0) {
    logWarn("stored " + BEST_ENDLESS_SCORE + " " + std::to_string(bestEndlessScore) + " is negative; read as 0");
    bestEndlessScore = 0;
  }
  // The filling itself happens inside this condition. Without children it is skipped, and a count
  // of 0 means that no clock was created, so there would be nothing to arm.
  if (transform().childCount() == 0 || EndlessClockGenerator(*this).FillSpawnPoints() == 0) {
    logWarn("Endless: the play scene has no spawn points to fill; the run ends");
    FailAttempt();
    return;
  }
  startRoutine(*this, WaitAndRandomAShootingClock());
}

// Reached clocks stop counting once stopCheck is set. The caller must set isShootingClock on a
// clock that took the bullet before calling, or the generator will not secure a next target for
// it.
void GameManager::EndlessClockReached(ClockController& clock) {
  if (gameMode != GameMode::Endless || stopCheck) return;
  ++endlessScore;
  Achievements::EndlessClocksReached(services(), endlessScore);
  if (clock.isShootingClock) EndlessClockGenerator(*this).KeepAWayOn(clock);
}

void GameManager::SaveBestEndlessScore() {
  if (gameMode != GameMode::Endless) return;
  // Only a strictly higher score is written: with a best of 12, another 12 leaves the store alone
  // and 13 replaces it. Achievements hear of the run's end either way.
  if (endlessScore > bestEndlessScore) {
    bestEndlessScore = endlessScore;
    services().prefs->setInt(BEST_ENDLESS_SCORE, bestEndlessScore);
  }
  Achievements::EndlessRunEnded(services(), endlessScore);
}

void GameManager::HandleWallEvent() { startRoutine(*this, ShowWalls()); }

Routine GameManager::ShowWalls() {
  if (GameObject* w = walls.get()) w->setActive(true);
  co_await WaitForSeconds{static_cast<float>(showWallsTime)};
  // The handle is resolved again because the walls may have been destroyed during the wait.
  if (GameObject* w = walls.get()) w->setActive(false);
}

bool GameManager::IsTheLevelSolved(const Services& s, int n) { return ProgressRecords::IsTheLevelSolved(*s.prefs, n); }
bool GameManager::IsTheLevelHasStar(const Services& s, int n) {
  return ProgressRecords::IsTheLevelHasStar(*s.prefs, n);
}
bool GameManager::LevelStarCollected(const Services& s, int n) {
  return ProgressRecords::LevelStarCollected(*s.prefs, n);
}
bool GameManager::BulletTimeStar(const Services& s, int n) { return ProgressRecords::BulletTimeStar(*s.prefs, n); }

bool GameManager::AddGems(const Services& s, int amount) {
  return GemWallet::AddGems(*s.verifiedPrefs, amount, OnCurrencyChangedEvent);
}

int GameManager::GetGems(const Services& s) { return GemWallet::GetGems(*s.verifiedPrefs); }

bool GameManager::StageGems(const Services& s, int amount) { return GemWallet::StageGems(*s.verifiedPrefs, amount); }

void GameManager::AnnounceGems(const Services& s) { GemWallet::Announce(*s.verifiedPrefs, OnCurrencyChangedEvent); }

void GameManager::PlayCue(const char* cue) const {
  // Calling an empty std::function throws std::bad_function_call; the assert names the missing
  // wiring before that.
  VX_ASSERT(playSound, "the play scene wires the game manager's sounds");
  playSound(cue);
}

void GameManager::SpawnEffect(const ObjectTemplate& effect, Vec3 position, bool destroyAfterLifetime) {
  if (!effect) return;
  GameObject& fx = scene().instantiate(effect, position);
  if (auto* p = fx.getComponent<ParticleSystem>()) {
    p->play();
    // The delay is the longest start lifetime, so particles born at the start can live out their
    // time. An effect without a ParticleSystem gives no such length and is left in the scene.
    if (destroyAfterLifetime) scene().destroy(fx, p->settings.startLifetime.max);
  }
}

void GameManager::PlayEffectAt(GameObject* effect, Vec3 position) {
  if (!effect) return;
  // Moved before it is activated, so the effect does not show for a moment where it last played.
  effect->transform().setPosition(position);
  effect->setActive(true);
  if (auto* p = effect->getComponent<ParticleSystem>()) p->play();
}

void GameManager::ShowGameOverEffectLater() { startRoutine(*this, GameOverEffect()); }

Routine GameManager::GameOverEffect() {
  co_await WaitForSeconds{0.3f};
  // The viewport point is converted after the wait, so the effect appears at the top centre of the
  // view as it is then.
  SpawnEffect(gameOverParticle, Vec3{PlayView::viewportToWorld({0.5f, 1.0f}), 0}, true);
}

// The thresholds add up, except for step 0, which belongs to level 1 alone: levels 2 to 5 ask for
// nothing, level 9 asks for steps 1 and 2, and level 100 for 1, 2 and 3.
void GameManager::AskTutorialSteps() {
  // Each step shows once per installation; the tutorial decides.
  std::vector<int> steps;
  if (levelLoaded == 1) steps.push_back(0);
  if (levelLoaded >= 6) steps.push_back(1);
  if (levelLoaded >= 9) steps.push_back(2);
  if (levelLoaded >= 100) steps.push_back(3);
  for (int step : steps) {
    // Noted before the event is raised, so a listener that reads the list finds the current step
    // in it, and one that subscribes later can still see what was asked.
    tutorialStepsAsked.push_back(step);
    TutorialStepAsked.raise(step);
  }
}

}  // namespace game
