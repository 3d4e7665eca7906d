/*
 * Runs the play scene's HUD from the start of an attempt to the way out of it. Attempt events
 * update the bullet-time and star displays directly, while a final game state is only stored in
 * ended_ and handled once by update, which starts OnFailure or OnSuccess and then the delayed end
 * panel. The buttons for back, next and retry restore the time scale and hand the curtain one of
 * the callbacks built in start. Those callbacks, and the ad and dialog answers, may run when this
 * HUD is gone, so they use handles or the run-wide services.
 */
#include "game/Screens/GameplayUI.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/DeviceKeys.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/share/ScreenshotShare.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Barrels/ParticleController.h"
#include "game/Barrels/ScaleTweener.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Levels/TimeGemsController.h"
#include "game/Monetisation/AdDisplayer.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/ModalWindow.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/TransitionScreen.h"
#include "game/common/SceneNames.h"
#include "game/common/StorageAlerts.h"

namespace game {

using namespace engine;

namespace {

// The HUD of the play scene in view; set in awake and cleared by the same object in onDestroy.
GameplayUI* current = nullptr;

// A part of the HUD; the play scene wires every one, so a missing one is a scene error.
template <class T>
T& part(const Handle<T>& h) {
  // The assert names the cause of a missing widget here, at the first use, where the dereference
  // below would say nothing about it.
  VX_ASSERT(h, "a part of the HUD is not wired by the play scene");
  return *h;
}

template <class T>
void show(const Handle<T>& h, bool on) {
  part(h).gameObject().setActive(on);
}
void show(const Handle<GameObject>& h, bool on) { part(h).setActive(on); }

// Levels played for a gem hide the free retry and the next button; the places that show those
// buttons ask this.
bool notGemReward() { return GameManager::rewardType != GameRewardType::Gem; }

// The gem entry of a 1-based level number, through the run's gem-level controller.
std::optional<GemLevelEntries::Entry> gemEntryOf(int levelNumber) {
  // The controller counts levels from 0, so level 13 is looked up as 12. No controller gives no
  // entry, which callers treat as a level without a gem.
  TimeGemsController* gems = GemsController();
  return gems ? gems->GetLevelWithGem(levelNumber - 1) : std::nullopt;
}

// Both live for the whole run.
TransitionScreen& curtain() {
  VX_ASSERT(TransitionScreen::Instance(), "the transition screen lives for the whole run");
  return *TransitionScreen::Instance();
}
SoundManager& sound() {
  VX_ASSERT(SoundManager::Instance(), "the sound manager lives for the whole run");
  return *SoundManager::Instance();
}

}  // namespace

GameplayUI* GameplayUI::instance() { return current; }

void GameplayUI::awake() {
  current = this;
  VX_ASSERT(gameManager, "the play scene hands the HUD its game manager");
  FollowAttempt();
}

void GameplayUI::onDestroy() {
  // Clears the pointer only if it is still ours, so a HUD that has taken over in the meantime
  // stays registered.
  if (current == this) current = nullptr;
}

// The attempt's events live as long as the game manager, which shares this scene; the HUD
// may go first, so each listener checks that it is still there.
void GameplayUI::FollowAttempt() {
  Attempt::Events& on = gameManager->attempt().events();
  Handle<GameplayUI> self(this);
  on.bulletTimeTrys.subscribe([self](int trys) {
    if (self) self->ShowBulletTimeTrys(trys);
  });
  on.scenarioStar.subscribe([self] {
    if (self) show(self->scenarioStarImg, true);
  });
  on.starTimeLeft.subscribe([self](float left) {
    if (self) part(self->imgStar).setFillAmount(left);
  });
  on.starTimeOver.subscribe([self] {
    if (self) show(self->imgStar, false);
  });
  on.starRevealed.subscribe([self](ScoreStar star) {
    if (self) self->ShowStar(static_cast<size_t>(star));
  });
}

void GameplayUI::onEnable() {
  // These two events are static and outlast the scene. Their listeners hold a bare this, so
  // onDisable must remove both.
  stateToken_ =
      GameManager::GameStateChanged.subscribe([this](GameState newState, GameState) { OnGameStateChanged(newState); });
  noticeToken_ = AdDisplayer::InterstitialNoticeDue.subscribe(
      [this](const std::string& text, const std::function<void()>& accept) { AskForInterstitial(text, accept); });
}

void GameplayUI::onDisable() {
  GameManager::GameStateChanged.unsubscribe(stateToken_);
  AdDisplayer::InterstitialNoticeDue.unsubscribe(noticeToken_);
  stateToken_ = noticeToken_ = 0;
}

void GameplayUI::OnGameStateChanged(GameState newState) {
  // The top retry button is settled when play begins; outside Quest mode it is left as it was.
  if (newState == GameState::Playing) {
    // A gem level has no free retry.
    if (GameManager::gameMode == GameMode::Quest) show(btnRetriTop, notGemReward());
  } else if (newState == GameState::GameOver || newState == GameState::LevelCompleted) {
    // Shown in the HUD's own step of the frame, once the game manager has taken the result.
    ended_ = newState;
  }
}

void GameplayUI::start() {
  // Must come before the level editor's early return, since the retry button needs its callback
  // there too.
  MakeSceneCallbacks();
  if (gameManager->gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    show(btnRetry, false);
    return;
  }
  RefreshGems();
  if (GameManager::gameMode == GameMode::Quest) {
    show(imgCrown, false);
    show(imgStar, true);
    show(txtLevel, true);
    part(txtLevel).setText(std::to_string(GameManager::levelLoaded));
  } else {
    part(txtLevelCaption).setTerm("Game/Score");
    RefreshEndlessScore();
  }
  show(gameButtons, true);
  show(btnNext, false);
  show(btnRetry, false);
  show(btnRetryForStar, false);
  // The end buttons start hidden; OnFailure, OnSuccess and DelayAnimation bring back those that
  // suit the result.
  show(btnRetryLastShoot, false);
}

void GameplayUI::update() {
  GameManager& gm = *gameManager;
  if (gm.gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    // The level editor gets a retry button when the attempt ends, with no end panel, ads or back
    // key.
    if (ended_) show(btnRetry, true);
    return;
  }
  HandleBackKey();
  // The score is polled, and the labels are rewritten only when it differs from the one last
  // shown.
  if (GameManager::gameMode == GameMode::Endless && gm.endlessScore != shownEndlessScore_) RefreshEndlessScore();
  // stopCheck lets the result through once. Without it each later frame would start the end
  // sequence and its haptics again.
  if (ended_ && !stopCheck) {
    stopCheck = true;
    if (*ended_ == GameState::GameOver) {
      OnFailure();
    } else {
      OnSuccess();
    }
  }
}

void GameplayUI::RefreshEndlessScore() {
  GameManager& gm = *gameManager;
  shownEndlessScore_ = gm.endlessScore;
  // The stored best may lag behind the running attempt: with a best of 40 and a score of 43, the
  // label already reads 43.
  int best = std::max(gm.bestEndlessScore, gm.endlessScore);
  Localization& loc = *services().localization;
  auto words = [&](const char* term, int value) {
    return replacePlaceholder(loc.translate(term), std::to_string(value));
  };
  part(txtLevel).setText(std::to_string(gm.endlessScore));
  Text& bestText = part(txtBestScore);
  bestText.setText(words("Game/BestScore", best));
  bestText.gameObject().setActive(true);
  Text& result = part(txtEndlessResult);
  result.setText(words("Game/EndlessResult", gm.endlessScore) + "   " + words("Game/BestScore", best));
  result.gameObject().setActive(true);
}

void GameplayUI::ShowBulletTimeTrys(int trys) {
  part(bulletTimeTrysText).setText(std::to_string(trys));
  // The star goes away only when the last try is used up.
  if (trys > 0) return;
  ScaleTweener& star = part(bulletTimeStarImg);
  // An inactive star cannot animate; it is hidden already.
  if (!star.gameObject().activeInHierarchy()) return;
  // The tween ends later, perhaps after the star has been destroyed, so its end goes through a
  // handle.
  Handle<ScaleTweener> h(star);
  star.CloseTween([h] {
    if (h) h->gameObject().setActive(false);
  });
}

void GameplayUI::OnFailure() {
  Image& status = part(statusImage);
  status.setSprite(gameOverImage);
  status.gameObject().setActive(true);
  services().haptics->play(HapticType::Failure);
  show(btnNext, false);
  // A lost gem level offers no plain retry.
  show(btnRetry, notGemReward());
  // The other retry, which ShowRewardedAd serves, is offered only in Quest mode on a level whose
  // gem has not been collected.
  if (GameManager::gameMode == GameMode::Quest)
    if (auto entry = gemEntryOf(GameManager::levelLoaded)) show(btnRetryLastShoot, !entry->gemCollected);
  show(btnRetriTop, false);
  // Hiding the back button also stops the back key, which checks it. DelayAnimation shows it again
  // with the panel.
  show(btnBack, false);
  startRoutine(*this, DelayAnimation());
}

void GameplayUI::OnSuccess() {
  const Attempt& attempt = gameManager->attempt();
  isCompleteWithStar = attempt.isCompleteWithStar;
  Image& status = part(statusImage);
  status.setSprite(passLevelImage);
  status.gameObject().setActive(true);
  show(btnRetry, false);
  show(btnRetryLastShoot, false);
  services().haptics->play(HapticType::Success);
  // After a gem level there is no next button, so the way on is through the back button.
  show(btnNext, notGemReward());
  if (attempt.gemCredited) {
    // The holder has to be visible before the gem flies to it and its counter changes.
    show(gemsHolder, true);
    FlyCreditedGem(attempt.gemPosition);
  }
  show(btnRetriTop, false);
  show(btnBack, false);
  startRoutine(*this, DelayAnimation());
}

// The score stars follow the attempt's own reveal (see Attempt::RevealStars).
Routine GameplayUI::DelayAnimation() {
  // Leaves the result picture alone on screen for half a second before the panel covers the view.
  co_await WaitForSeconds{0.5f};
  show(finishPanel, true);
  show(btnBack, true);
  show(btnRetriTop, notGemReward());
  // After a failure the retry buttons are already set by OnFailure, so only a completed level
  // chooses one here.
  if (ended_ == GameState::LevelCompleted && notGemReward()) {
    // The plain retry once all is won; otherwise the retry names the star still missing.
    if (gameManager->scenarioStarCollected) {
      show(btnRetry, true);
    } else {
      show(btnRetryForStar, true);
    }
  }
  if (GameManager::gameMode == GameMode::Endless)
    for (const Handle<GameObject>& art : levelStarsArt) show(art, false);
  // Comes last because it counts the buttons that are active by now.
  LayOutEndButtons();
}

// Places the end buttons in two slots, one for each side. The two buttons of a side share its
// slot, so the callers must show at most one of them. A next button and a retry sit at 215 and
// -215; a lone button goes to 0.
void GameplayUI::LayOutEndButtons() {
  constexpr float kSide = 215;
  const Handle<Button> left[] = {btnRetry, btnRetryForStar}, right[] = {btnNext, btnRetryLastShoot};
  // activeSelf is read rather than activeInHierarchy, so a button counts even if a parent is still
  // hidden.
  auto shown = [](const Handle<Button>& b) { return b && b->gameObject().activeSelf(); };
  int count = 0;
  for (const auto& b : left) count += shown(b);
  for (const auto& b : right) count += shown(b);
  auto put = [&](const Handle<Button>& b, float x) {
    if (!b) return;
    auto* rt = b->gameObject().getComponent<RectTransform>();
    if (rt) rt->setAnchoredPosition({count == 1 ? 0 : x, rt->anchoredPosition().y});
  };
  for (const auto& b : left) put(b, -kSide);
  for (const auto& b : right) put(b, kSide);
}

// The attempt's star value is used directly as the index, so the order of scoreStars must match
// the ScoreStar enum.
void GameplayUI::ShowStar(size_t index) {
  VX_ASSERT(index < scoreStars.size(), "the end panel needs its three score stars");
  show(scoreStars[index], true);
}

void GameplayUI::FlyCreditedGem(Vec3 pickedUpAt) {
  ParticleController* particles = gemParticles.get();
  // With nothing to animate, the counter is brought up to date at once instead of on landing.
  if (!particles || particles->ParticleSprites.empty()) {
    RefreshGems();
    return;
  }
  using Target = ParticleController::eParticleTarget;
  Handle<GameplayUI> self(this);
  particles->SpawnParticle(particles->worldPointToCanvas(pickedUpAt), particles->ParticleSprites[0], Target::coins,
                           [self] {
                             // The counter is read again only when the gem arrives, so the number
                             // changes together with the punch of its target.
                             if (!self) return;
                             self->RefreshGems();
                             if (ParticleController* p = self->gemParticles.get()) p->PunchTarget(Target::coins);
                           });
}

void GameplayUI::RefreshGems() { part(gemsText).setText(std::to_string(GameManager::GetGems(services()))); }

// --- leaving the attempt -------------------------------------------------------------------

void GameplayUI::MakeSceneCallbacks() {
  // The callbacks hold the services and not this HUD, because loading a scene removes the HUD that
  // handed them over.
  Services* s = &services();
  auto close = [] { curtain().SetScreenStatus(TransitionScreenStatus::Close); };
  auto reloadActive = [s, close] {
    SceneManager& scenes = *s->scenes;
    VX_ASSERT(scenes.activeScene(), "the play scene is the active scene");
    scenes.loadScene(scenes.activeScene()->name());
    close();
  };
  auto loadMenu = [s, close] {
    s->scenes->loadScene(kMenuScene);
    close();
  };
  backToMenu_ = loadMenu;
  lastLevelDone_ = loadMenu;
  // The next level is the same scene loaded again. HandleNextButton has already raised the static
  // level number, and the rebuilt scene reads it.
  nextLevel_ = reloadActive;
  // The same level again: cover, rebuild and uncover at the quick pace, no wait between.
  retry_ = [s] {
    SceneManager& scenes = *s->scenes;
    VX_ASSERT(scenes.activeScene(), "the play scene is the active scene");
    scenes.loadScene(scenes.activeScene()->name());
    curtain().SetScreenStatus(TransitionScreenStatus::Close, {}, TransitionScreen::Pace::Quick);
  };
}

void GameplayUI::PlayTransition(const std::function<void()>& load) {
  // Open covers the screen and carries the load to run; the load itself asks for Close to uncover
  // the new scene.
  curtain().SetScreenStatus(TransitionScreenStatus::Open, load);
}

// Leaving the play scene: a bullet-time glide still running would go on changing the time
// scale behind the curtain and leave the next scene slowed; stop it, then play at 1.
void GameplayUI::RestoreTimeScale() {
  gameManager->bulletTimeController->TryStopTimeCoroutine();
  services().time->setTimeScale(1);
}

void GameplayUI::HandleBackButton() {
  RestoreTimeScale();
  if (TimeGemsController::GemsAreEnabled(*services().prefs)) {
    auto entry = gemEntryOf(GameManager::levelLoaded);
    // Asks first only if the gem was collected neither in this attempt nor earlier; otherwise
    // leaving needs no confirmation.
    if (entry && !gameManager->gemCollected && !entry->gemCollected) {
      GemWarningController& dialog = part(warningController);
      dialog.gameObject().setActive(true);
      dialog.SetText(services().localization->translate("Game/GemNotReachedWarning"));
      Handle<GameplayUI> self(this);
      Handle<GemWarningController> shown(dialog);
      dialog.OnOpen(
          [self] {
            if (self) self->BackToMainScreen();
          },
          [shown] {
            if (shown) shown->gameObject().setActive(false);
          });
      return;
    }
  }
  BackToMainScreen();
}

void GameplayUI::BackToMainScreen() {
  // The entry came from the gem controller, so GemsController() is not null here. The level being
  // left is passed on by its id before the menu loads.
  if (auto entry = gemEntryOf(GameManager::levelLoaded)) GemsController()->OverrideGemLevel(entry->levelId);
  PlayTransition(backToMenu_);
}

// Moves on by raising the level number before anything else, since the existence check, the gem
// lookup and the reload all use the new one. From level 12 it becomes 13; if 13 does not exist,
// the menu loads instead.
void GameplayUI::HandleNextButton() {
  RestoreTimeScale();
  GameManager::levelLoaded += 1;
  if (!gameManager->LevelExists(GameManager::levelLoaded)) {
    PlayTransition(lastLevelDone_);
    return;
  }
  if (TimeGemsController::GemsAreEnabled(*services().prefs)) {
    auto entry = gemEntryOf(GameManager::levelLoaded);
    // Decides how the coming level treats its buttons: an uncollected gem makes it a gem level,
    // anything else pays coins only. With gems switched off the reward type stays as it was.
    GameManager::rewardType = entry && !entry->gemCollected ? GameRewardType::Gem : GameRewardType::OnlyCoin;
  }
  PlayTransition(nextLevel_);
}

void GameplayUI::HandleRetryButton() {
  RestoreTimeScale();
  // Opens at the quick pace to match the quick Close inside retry_.
  curtain().SetScreenStatus(TransitionScreenStatus::Open, retry_, TransitionScreen::Pace::Quick);
}

// --- ads -------------------------------------------------------------------------------------

namespace {

AdDisplayer& adDisplayer() {
  VX_ASSERT(AdDisplayer::Instance(), "the ad displayer lives for the whole run");
  return *AdDisplayer::Instance();
}

}  // namespace

void GameplayUI::ShowRewardedAd() {
  adType = AdRewardType::Retry;
  // Platforms without rewarded videos get the retry straight away.
  if (!services().isMobilePlatform) {
    HandleRetryButton();
    return;
  }
  AdDisplayer& ads = adDisplayer();
  // With no video ready the tap does nothing, and the button stays for another try.
  if (!ads.IsRewardedVideoLoaded()) return;
  Handle<GameplayUI> self(this);
  ads.ShowRewardedVideo([self](bool success) {
    // The retry depends on the video having been watched and on this HUD still existing, but the
    // music resumes in every case.
    if (success && self) self->HandleRetryButton();
    sound().ResumeMusic();
  });
  sound().PauseMusic();
  show(btnRetryLastShoot, false);
}

void GameplayUI::ShowAdForExtraGems() {
  adType = AdRewardType::ExtraGems;
  show(gemsHolder, false);
  // Off mobile the gems are given without a video.
  if (!services().isMobilePlatform) {
    GiveExtraGems();
    return;
  }
  AdDisplayer& ads = adDisplayer();
  if (!ads.IsRewardedVideoLoaded()) return;
  Handle<GameplayUI> self(this);
  // The runtime's services outlive every scene.
  Services* run = &services();
  ads.ShowRewardedVideo([self, run](bool success) {
    // The gems are the player's even if the scene has moved on meanwhile.
    if (success) {
      if (self) {
        self->GiveExtraGems();
      } else {
        if (!GameManager::AddGems(*run, 3)) TellStorage(*run, StorageNotice::SaveFailed);
      }
    }
    sound().ResumeMusic();
  });
  sound().PauseMusic();
}

void GameplayUI::GiveExtraGems() {
  // A false result means the gems could not be saved, and the player is told. The counter is
  // refreshed either way.
  if (!GameManager::AddGems(services(), 3)) TellStorage(services(), StorageNotice::SaveFailed);
  RefreshGems();
}

// The interstitial notice, asked in the HUD's confirm dialog; accepting shows the ad.
void GameplayUI::AskForInterstitial(const std::string& text, const std::function<void()>& accept) {
  GemWarningController& dialog = part(warningController);
  dialog.gameObject().setActive(true);
  dialog.SetText(text);
  Handle<GemWarningController> shown(dialog);
  dialog.OnOpen(
      [accept, shown] {
        // accept is held by copy, because the reference passed in may no longer be valid when the
        // player answers. Declining only hides the dialog.
        accept();
        if (shown) shown->gameObject().setActive(false);
      },
      [shown] {
        if (shown) shown->gameObject().setActive(false);
      });
}

// --- sharing --------------------------------------------------------------------------------

void GameplayUI::ShowShareUI() {
  Handle<GameplayUI> self(this);
  // The picture may be ready only after the scene has changed, hence the handle.
  services().share->captureScreen([self] {
    if (self) self->OnTakeScreen();
  });
}

void GameplayUI::OnTakeScreen() {
  // A capture that produced no image ends here, without a share sheet, and leaves the share button
  // in place.
  if (services().share->hasCapturedImage()) ShareScreenshot();
}

void GameplayUI::ShareScreenshot() {
  std::string text = replacePlaceholder(services().localization->translate("Game/ShareText"),
                                        std::to_string(GameManager::levelLoaded));
  services().share->shareImage(text);
  show(shareButton, false);
}

// --- the device back key --------------------------------------------------------------------

// The back key goes to the top modal (an ad, an alert, a tutorial step, the confirm dialog,
// which it answers with its cancel), and otherwise acts as the back button of the screen in view.
void GameplayUI::HandleBackKey() {
  DeviceKeys& keys = *services().keys;
  if (!keys.wasReleased("back")) return;
  // Consumed before anything acts on it, so one release cannot both answer a dialog and leave the
  // level.
  keys.consume("back");
  if (ModalWindow::AnswerBackKey(*services().scenes)) return;
  // The key does what the back button does, and only while the button is offered (not in
  // the half second before the end panel, nor behind the curtain of a scene change).
  if (!part(btnBack).gameObject().activeInHierarchy() || curtain().IsCovering()) return;
  HandleBackButton();
}

}  // namespace game
