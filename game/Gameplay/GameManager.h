#pragma once
// Runs one attempt in the play scene: holds the menu's choices for it, builds the level's
// objects from its records and owns the attempt's state machine. The attempt's outcome has
// one writer, this class: clocks, bullet and bullet-time controller report to it, it
// changes its Attempt, takes the result once and raises GameStateChanged. Views (the HUD)
// read the attempt and follow its events and GameStateChanged; nothing here reaches them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/routines/Routine.h"
#include "game/Gameplay/Attempt.h"
#include "game/common/GameTypes.h"
#include "game/common/LevelData.h"

namespace engine {
class ObjectPool;
class ParticleSystem;
}  // namespace engine

namespace game {

class BulletTrailController;
class BulletTimeController;
class BulletTimeVFXController;
class ClockController;
class GameplayUI;

class GameManager : public engine::Behaviour {
  // First among the members: the read-only names below refer into it.
  Attempt attempt_;

 public:
  // Raised on every change of GameState with (newState, oldState).
  static engine::Event<GameState, GameState> GameStateChanged;
  // Raised on every change of the gem wallet with the new balance.
  static engine::Event<int> OnCurrencyChangedEvent;

  static inline const std::string GEMS_COUNT = "GEMS";
  static inline const std::string LEVEL_SOLVED = "LevelSolved";
  static inline const std::string LEVEL_HAS_STAR = "LevelHasStar";
  static inline const std::string LEVEL_STAR_COLLECTED = "LevelStarCollected";
  static inline const std::string LEVEL_STAR_BY_BULLETTIME = "StarByBulletTime";
  static inline const std::string MAX_LEVEL_SOLVED = "MaxLevelSolved";

  // The menu's choices for the next attempt; they survive scene loads.
  static inline int levelLoaded = 0;
  static inline GameMode gameMode = GameMode::Endless;
  static inline GameRewardType rewardType = GameRewardType::OnlyCoin;

  // Scene data.
  GameEnvironment gameEnvironment = GameEnvironment::PLAY;
  engine::Handle<engine::ObjectPool> shootParticlePool;
  engine::Handle<BulletTrailController> bulletTrailPool;
  engine::Handle<engine::ParticleSystem> coinParticle;
  engine::Handle<engine::ParticleSystem> gemBlastParticle;
  engine::Handle<engine::ObjectPool> barrelImpactPool;
  engine::ObjectTemplate bulletTimeParticleVFX;
  engine::Handle<BulletTimeController> bulletTimeController;
  // The scene's HUD, for tools and tests that look at it; the game manager never uses it.
  engine::Handle<GameplayUI> gameplayUI;
  // Plays a sound cue by name; the play scene wires it to the sound manager.
  std::function<void(std::string_view cue)> playSound;
  engine::ObjectTemplate bulletTemplate;
  engine::ObjectTemplate normalClockTemplate, changeDir180Barrel, hazardTemplate, hazardWallTemplate, starTemplate,
      ninetyAngleBarrel, randomDirectionBarrel, ninetyBack;
  engine::Handle<engine::GameObject> walls;
  engine::ObjectTemplate morningStar, levelGem, reflectWall, lightningHazardTemplate, dartHazardTemplate,
      draggableBarrel, portalTemplate, portalAssemblerTemplate;
  // Effects that live in the scene and are moved where they play...
  engine::Handle<engine::GameObject> completeCircuitParticle, deathParticle;
  // ...and effects created where they play.
  engine::ObjectTemplate passLevelWithStarParticle, passLevelParticle, gameOverParticle;

  // The attempt's outcome under the names other parts read. Read-only: it changes only
  // through the reports below.
  const int& currentBulletTimeTrys = attempt_.currentBulletTimeTrys;
  const bool& gameOver = attempt_.gameOver;
  const bool& passLevel = attempt_.passLevel;
  const float& getStarTime = attempt_.getStarTime;
  const bool& stopCheck = attempt_.stopCheck;
  const bool& scenarioStarCollected = attempt_.scenarioStarCollected;
  const bool& gemCollected = attempt_.gemCollected;
  const Attempt& attempt() const { return attempt_; }

  float bulletSpeed = 10;
  int showWallsTime = 10;
  float clockScaleUpTime = 0.3f;
  float clockScaleDownTime = 0.3f;
  float clockScaleBounceTime = 0.1f;
  bool allowShooting = true;
  std::optional<LevelData> _currentLevelData;
  float maxClockScale = 0.7f;
  float minClockScale = 0.4f;
  double startLevelTime = 0;
  bool isBigBulletClock = false;
  // Tutorial steps asked for by this attempt, in order; the tutorial overlay listens.
  std::vector<int> tutorialStepsAsked;
  engine::Event<int> TutorialStepAsked;

  // Endless: the clock generator's tuning (EndlessClockGenerator), the run's score (the
  // clocks reached) and the best score, kept under BEST_ENDLESS_SCORE.
  static inline const std::string BEST_ENDLESS_SCORE = "BEST_ENDLESS_SCORE";
  float unusualClockFrequency = 0.5f;
  float bigBulletClockFrequency = 0.5f;
  float fillGridClockFrequency = 0.5f;
  float speedUpClockFrequency = 0.5f;
  float speedDownClockFrequency = 0.5f;
  float wallClockFrequency = 0.5f;
  int maxClocks = 15;
  float minArrowRotatingSpeed = 50;  // degrees per second
  float maxArrowRotatingSpeed = 300;
  float bigBulletScaleUp = 3;  // declared for the big bullet; the bullet does not change
  float bigBulletTime = 5;
  int endlessScore = 0;
  int bestEndlessScore = 0;

  GameState getGameState() const { return _gameState; }
  // Writing the current value does nothing; any other raises GameStateChanged.
  void setGameState(GameState state);

  static bool LevelExistsVerify(const engine::Services& services, int level);
  bool LevelExists(int level) const { return LevelExistsVerify(services(), level); }

  const engine::ObjectTemplate& GetClock(ClockType clockType) const;
  // Builds one object from a level record; none when the record creates nothing.
  engine::GameObject* CreateClockByClockData(ClockData record);

  void HandleShootButton();

  // Reports on the attempt. The bullet is lost (a hazard, the edge of the view, or an
  // Endless run with nothing to play):
  void FailAttempt();
  // The bullet reached the last countable clock, at `position`: the level is solved, its
  // records are written and the time star is decided.
  void SolveLevelAt(engine::Vec3 position);
  void OnStarCollected(engine::Vec3 position);
  void OnGemCollected(engine::Vec3 position);
  // A shot ended bullet time: one try fewer.
  void UseBulletTimeTry();

  // Special-clock events, raised by a clock that has just taken the bullet.
  void HandleBigBulletEvent();
  void HandleFillGridEvent();
  void HandleChangeSpeedEvent(bool isTurnDown);
  void HandleWallEvent();
  ClockController* CreateClockByPosition(engine::Vec2 pos, const engine::ObjectTemplate& clockTemplate);
  void RandomAShootingClock();
  // Endless: a clock that the bullet reached counts; one that took it gets a way on.
  void EndlessClockReached(ClockController& clock);

  // The progress records of the run's preference store (game/Gameplay/ProgressRecords.h).
  static bool IsTheLevelSolved(const engine::Services& services, int levelNumber);
  static bool IsTheLevelHasStar(const engine::Services& services, int levelNumber);
  static bool LevelStarCollected(const engine::Services& services, int levelId);
  static bool BulletTimeStar(const engine::Services& services, int levelId);

  // The gem wallet of the run (its rules live in game/Economy/GemWallet.h). AddGems is
  // false when the balance could not be stored: then nothing changed.
  static bool AddGems(const engine::Services& services, int amount);
  static int GetGems(const engine::Services& services);
  // A balance change that must hold together with other keys: StageGems inside the
  // caller's transaction of the verified store, AnnounceGems once it committed.
  static bool StageGems(const engine::Services& services, int amount);
  static void AnnounceGems(const engine::Services& services);

  BulletTrailController* BulletTrailPool() const { return bulletTrailPool.get(); }
  engine::ObjectPool* BarrelImpactPool() const { return barrelImpactPool.get(); }
  const engine::ObjectTemplate& BulletTimeVFX() const { return bulletTimeParticleVFX; }
  engine::ObjectPool* getShootParticlePool() const { return shootParticlePool.get(); }

  // Plays a named sound cue (playSound).
  void PlayCue(const char* cue) const;
  // Creates a one-shot effect from a template, destroyed after its lifetime.
  void SpawnEffect(const engine::ObjectTemplate& effect, engine::Vec3 position, bool destroyAfterLifetime);
  // Moves a scene effect to a position, activates it and plays it.
  static void PlayEffectAt(engine::GameObject* effect, engine::Vec3 position);
  // The top centre of the view, 0.3 s of game time after a failed shot.
  void ShowGameOverEffectLater();

  void start() override;
  void update() override;

 private:
  bool toldRecordFailed_ = false;
  engine::Routine WaitForClockScaleUp();
  engine::Routine WaitAndRandomAShootingClock();
  engine::Routine ShowWalls();
  engine::Routine GameOverEffect();
  void SendLevelEvent(const char* prefix, bool withTime);
  void AskTutorialSteps();
  void liveClocks(std::vector<ClockController*>& out) const;
  void StartEndlessRun();
  void SaveBestEndlessScore();
  void CreditLevelGem();

  GameState _gameState = GameState::Prepare;
  engine::RoutineHandle countdown_;
};

}  // namespace game
