#pragma once
// The play scene's HUD: level number, gem balance and the draining time-star gauge while
// an attempt runs; at its end the status image at once, the end panel half a second later
// and, after a success, the earned score stars one after the other. It also carries out
// the end buttons: back to the menu, retry, next level, the paid retry of a failed gem
// level, the extra-gems offer and sharing a screenshot. It only shows the attempt: it reads
// the game manager's attempt and follows its events and GameStateChanged; what the attempt
// earned is decided and recorded there. It also asks the interstitial notice of the ads.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/common/GameTypes.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class GemWarningController;
class ParticleController;
class ScaleTweener;

enum class AdRewardType { Retry = 0, ExtraGems = 1 };

class GameplayUI : public engine::Behaviour {
 public:
  static GameplayUI* instance();

  // The time star of the solved attempt, as the end view shows it: copied from the
  // attempt when the success is shown (the summary of `simulate` reads it).
  bool isCompleteWithStar = false;
  engine::Handle<GameManager> gameManager;
  engine::Handle<engine::GameObject> gameButtons;
  engine::Handle<engine::GameObject> finishPanel;
  std::string gameOverImage, passLevelImage;  // sprite paths
  engine::Handle<engine::Image> statusImage;
  engine::Handle<engine::Button> shareButton;
  // 0 the bullet-time star, 1 the time star, 2 the scenario star.
  std::vector<engine::Handle<ScaleTweener>> scoreStars;
  engine::Handle<engine::Button> btnRetry, btnNext, btnRetryForStar, btnRetryLastShoot, btnBack, btnRetriTop;
  engine::Handle<engine::Image> imgStar;
  engine::Handle<engine::Image> imgCrown;
  engine::Handle<GemWarningController> warningController;
  engine::Handle<engine::GameObject> gemsHolder;
  engine::Handle<engine::Text> gemsText;
  // Flies the gem of a solved gem level from where it was picked up to the gem counter.
  engine::Handle<ParticleController> gemParticles;
  engine::Handle<engine::Text> txtLevel;
  // Endless: the caption over txtLevel reads "Score", and the best score shows under it and
  // on the end panel.
  engine::Handle<engine::Text> txtLevelCaption;
  engine::Handle<engine::Text> txtBestScore;
  engine::Handle<engine::Text> txtEndlessResult;
  // The level's star slots and their marks: they mean nothing in Endless, where the score
  // takes their place.
  std::vector<engine::Handle<engine::GameObject>> levelStarsArt;
  engine::Handle<engine::Text> bulletTimeTrysText;
  engine::Handle<ScaleTweener> bulletTimeStarImg;
  engine::Handle<ScaleTweener> scenarioStarImg;
  // Latch: the end of the attempt has been shown.
  bool stopCheck = false;
  AdRewardType adType = AdRewardType::Retry;

  void HandleBackButton();
  void HandleRetryButton();
  void HandleNextButton();
  void ShowRewardedAd();
  void ShowAdForExtraGems();
  void ShowShareUI();
  void BackToMainScreen();
  void GiveExtraGems();
  void OnTakeScreen();
  void ShareScreenshot();

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;
  // Shows the run's score and the best score (Endless).
  void RefreshEndlessScore();
  void RestoreTimeScale();
  void onDestroy() override;

 private:
  int shownEndlessScore_ = -1;
  // The state the attempt ended in, until the end view has been shown.
  std::optional<GameState> ended_;
  engine::Event<GameState, GameState>::Token stateToken_ = 0;
  engine::Event<const std::string&, const std::function<void()>&>::Token noticeToken_ = 0;
  void FollowAttempt();
  void OnGameStateChanged(GameState newState);
  engine::Routine DelayAnimation();
  void OnFailure();
  void OnSuccess();
  void ShowBulletTimeTrys(int trys);
  void AskForInterstitial(const std::string& text, const std::function<void()>& accept);
  void HandleBackKey();
  void RefreshGems();
  // The credited gem flies to the counter, whose text takes it on arrival.
  void FlyCreditedGem(engine::Vec3 pickedUpAt);
  void ShowStar(size_t index);
  // One end button sits in the middle of the panel; two share it left and right.
  void LayOutEndButtons();
  // Covers the screen, runs `load`, uncovers; without a curtain `load` runs at once.
  void PlayTransition(const std::function<void()>& load);
  void MakeSceneCallbacks();

  // Made once and reused for every later call.
  std::function<void()> backToMenu_, nextLevel_, lastLevelDone_, retry_;
};

}  // namespace game
