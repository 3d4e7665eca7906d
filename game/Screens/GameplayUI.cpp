#include "game/Screens/GameplayUI.h"

#include <algorithm>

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
#include "engine/ui/Text.h"
#include "game/Barrels/ScaleTweener.h"
#include "game/Gameplay/BulletTimeController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/GemLevelEntries.h"
#include "game/Monetisation/AdDisplayer.h"
#include "game/Screens/GemWarningController.h"
#include "game/Screens/SoundManager.h"
#include "game/Screens/TransitionScreen.h"
#include "game/common/SceneNames.h"

namespace game {

using namespace engine;

namespace {

GameplayUI* current = nullptr;

template <class T>
void show(const Handle<T>& h, bool on) {
  if (T* c = h.get()) c->gameObject().setActive(on);
}
void show(const Handle<GameObject>& h, bool on) {
  if (GameObject* o = h.get()) o->setActive(on);
}

bool notGemReward() { return GameManager::rewardType != GameRewardType::Gem; }

void playHaptic(const Services& services, HapticType type) {
  if (services.haptics) services.haptics->play(type);
}

}  // namespace

GameplayUI* GameplayUI::instance() { return current; }

void GameplayUI::awake() { current = this; }

void GameplayUI::onDestroy() {
  if (current == this) current = nullptr;
}

void GameplayUI::start() {
  if (!gameManager) gameManager = scene().findObjectOfType<GameManager>();
  MakeSceneCallbacks();
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    startRoutine(*this, CountDownGetStarTime());
    show(btnRetry, false);
    return;
  }
  RefreshGems();
  if (GameManager::gameMode == GameMode::Quest) {
    show(imgCrown, false);
    show(imgStar, true);
    show(txtLevel, true);
    if (Text* t = txtLevel.get()) t->setText(std::to_string(GameManager::levelLoaded));
    timeCorutine = startRoutine(*this, CountDownGetStarTime());
  } else {
    if (Text* caption = txtLevelCaption.get()) caption->setTerm("Game/Score");
    RefreshEndlessScore();
  }
  show(gameButtons, true);
  show(btnNext, false);
  show(btnRetry, false);
  show(btnRetryForStar, false);
  show(btnRetryLastShoot, false);
}

Routine GameplayUI::CountDownGetStarTime() {
  while (getStarTime == 0) {
    if (GameManager* gm = gameManager.get()) getStarTime = gm->getStarTime;
    co_await nextFrame;
  }
  float now = getStarTime;
  float total = getStarTime;
  const Time& time = *services().time;
  while (now > 0) {
    now -= time.deltaTime();
    if (Image* gauge = imgStar.get()) gauge->setFillAmount(std::clamp(now / total, 0.0f, 1.0f));
    co_await nextFixedStep;
  }
  stopCountTime = true;
  show(imgStar, false);
  co_await nextFrame;
}

void GameplayUI::update() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->gameEnvironment == GameEnvironment::LEVEL_EDITOR) {
    if (gm->gameOver || gm->passLevel) {
      stopCountTime = true;
      show(btnRetry, true);
    }
    return;
  }
  HandleBackKey();
  if (GameManager::gameMode == GameMode::Endless && gm->endlessScore != shownEndlessScore_) RefreshEndlessScore();
  if (gm->gameOver && !stopCheck) {
    OnFailure();
  } else if (gm->passLevel && !stopCheck) {
    OnSuccess();
  }
}

void GameplayUI::RefreshEndlessScore() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  shownEndlessScore_ = gm->endlessScore;
  int best = std::max(gm->bestEndlessScore, gm->endlessScore);
  Localization* loc = services().localization;
  auto words = [&](const char* term, int value) {
    return replacePlaceholder(loc ? loc->translate(term) : std::string(term), std::to_string(value));
  };
  if (Text* t = txtLevel.get()) t->setText(std::to_string(gm->endlessScore));
  if (Text* t = txtBestScore.get()) {
    t->setText(words("Game/BestScore", best));
    t->gameObject().setActive(true);
  }
  if (Text* t = txtEndlessResult.get()) {
    t->setText(words("Game/EndlessResult", gm->endlessScore) + "   " + words("Game/BestScore", best));
    t->gameObject().setActive(true);
  }
}

void GameplayUI::OnFailure() {
  stopCheck = true;
  stopCountTime = true;
  if (Image* s = statusImage.get()) {
    s->setSprite(gameOverImage);
    s->gameObject().setActive(true);
  }
  playHaptic(services(), HapticType::Failure);
  show(btnNext, false);
  show(btnRetry, notGemReward());
  if (GameManager::gameMode == GameMode::Quest && services().prefs)
    if (auto entry = GemLevelEntries::GetLevelWithGem(*services().prefs, GameManager::levelLoaded - 1))
      show(btnRetryLastShoot, !entry->gemCollected);
  show(btnRetriTop, false);
  show(btnBack, false);
  startRoutine(*this, DelayAnimation());
  stopRoutine(*this, timeCorutine);
}

void GameplayUI::OnSuccess() {
  stopCheck = true;
  if (Image* s = statusImage.get()) {
    s->setSprite(passLevelImage);
    s->gameObject().setActive(true);
  }
  show(btnRetry, false);
  show(btnRetryLastShoot, false);
  playHaptic(services(), HapticType::Success);
  show(btnNext, notGemReward());
  PreferenceStore* prefs = services().prefs;
  if (prefs && GemLevelEntries::GemsAreEnabled(*prefs)) {
    auto entry = GemLevelEntries::GetLevelWithGem(*prefs, GameManager::levelLoaded - 1);
    if (entry && !entry->gemCollected && gameManager->gemCollected) {
      GameManager::AddGems(1);
      if (VerifiedPreferenceStore* v = services().verifiedPrefs) GemLevelEntries::OverrideGemLevel(*v, entry->levelId);
      show(gemsHolder, true);
      RefreshGems();
    }
  }
  show(btnRetriTop, false);
  show(btnBack, false);
  startRoutine(*this, DelayAnimation());
  startRoutine(*this, ShowScore());
  stopRoutine(*this, timeCorutine);
}

Routine GameplayUI::DelayAnimation() {
  co_await WaitForSeconds{0.5f};
  show(finishPanel, true);
  show(btnBack, true);
  show(btnRetriTop, notGemReward());
}

void GameplayUI::ShowStar(size_t index) {
  if (index >= scoreStars.size()) {
    logError("the end panel needs three score stars; star " + std::to_string(index) + " is missing");
    return;
  }
  show(scoreStars[index], true);
}

Routine GameplayUI::ShowScore() {
  // The stars belong to the level just solved, even when Next has already moved
  // levelLoaded on while this runs behind the curtain.
  const int solved = GameManager::levelLoaded;
  auto save = [this, solved](const std::string& key) {
    if (PreferenceStore* prefs = services().prefs) ProgressRecords::CheckAndSaveLevel(*prefs, key, solved);
  };
  co_await WaitForSeconds{0.5f};
  GameManager* gm = gameManager.get();
  if (!gm) co_return;
  if (notGemReward()) {
    if (gm->scenarioStarCollected) {
      show(btnRetry, true);
    } else {
      show(btnRetryForStar, true);
    }
  }
  if (isCompleteWithStar) {
    ShowStar(1);
    co_await WaitForSeconds{0.1f};
    if (!(gm = gameManager.get())) co_return;
  }
  if (gm->currentBulletTimeTrys > 0) {
    ShowStar(0);
    save(GameManager::LEVEL_STAR_BY_BULLETTIME);
    co_await WaitForSeconds{0.1f};
    if (!(gm = gameManager.get())) co_return;
  }
  if (gm->scenarioStarCollected) {
    save(GameManager::LEVEL_STAR_COLLECTED);
    ShowStar(2);
  }
}

void GameplayUI::RefreshGems() {
  if (Text* t = gemsText.get()) t->setText(std::to_string(GameManager::GetGems()));
}

// --- leaving the attempt -------------------------------------------------------------------

void GameplayUI::MakeSceneCallbacks() {
  Services* s = &services();
  auto close = [] {
    if (TransitionScreen* curtain = TransitionScreen::Instance())
      curtain->SetScreenStatus(TransitionScreenStatus::Close);
  };
  auto reloadActive = [s, close] {
    SceneManager* scenes = s->scenes;
    Scene* active = scenes ? scenes->activeScene() : nullptr;
    if (active) scenes->loadScene(active->name());
    close();
  };
  auto loadMenu = [s, close] {
    SceneManager* scenes = s->scenes;
    if (!scenes) return;
    if (scenes->hasScene(kMenuScene)) {
      scenes->loadScene(kMenuScene);
    } else {
      // Until the menu exists, the way back leads into the same level again.
      logInfo("no menu scene yet; playing level " + std::to_string(GameManager::levelLoaded) + " again");
      if (Scene* active = scenes->activeScene()) scenes->loadScene(active->name());
    }
    close();
  };
  backToMenu_ = loadMenu;
  lastLevelDone_ = loadMenu;
  nextLevel_ = reloadActive;
  retry_ = reloadActive;
}

void GameplayUI::PlayTransition(const std::function<void()>& load) {
  if (TransitionScreen* curtain = TransitionScreen::Instance()) {
    curtain->SetScreenStatus(TransitionScreenStatus::Open, load);
  } else if (load) {
    load();
  }
}

// Leaving the play scene: a bullet-time glide still running would go on changing the time
// scale behind the curtain and leave the next scene slowed; stop it, then play at 1.
void GameplayUI::RestoreTimeScale() {
  if (GameManager* gm = gameManager.get())
    if (BulletTimeController* bt = gm->bulletTimeController.get()) bt->TryStopTimeCoroutine();
  services().time->setTimeScale(1);
}

void GameplayUI::HandleBackButton() {
  RestoreTimeScale();
  PreferenceStore* prefs = services().prefs;
  GameManager* gm = gameManager.get();
  if (prefs && gm && GemLevelEntries::GemsAreEnabled(*prefs)) {
    auto entry = GemLevelEntries::GetLevelWithGem(*prefs, GameManager::levelLoaded - 1);
    GemWarningController* dialog = warningController.get();
    if (entry && !gm->gemCollected && !entry->gemCollected && dialog) {
      dialog->gameObject().setActive(true);
      Localization* loc = services().localization;
      dialog->SetText(loc ? loc->translate("Game/GemNotReachedWarning") : "Game/GemNotReachedWarning");
      Handle<GameplayUI> self(this);
      Handle<GemWarningController> shown(dialog);
      dialog->OnOpen(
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
  PreferenceStore* prefs = services().prefs;
  VerifiedPreferenceStore* verified = services().verifiedPrefs;
  if (prefs && verified)
    if (auto entry = GemLevelEntries::GetLevelWithGem(*prefs, GameManager::levelLoaded - 1))
      GemLevelEntries::OverrideGemLevel(*verified, entry->levelId);
  PlayTransition(backToMenu_);
}

void GameplayUI::HandleNextButton() {
  RestoreTimeScale();
  GameManager::levelLoaded += 1;
  GameManager* gm = gameManager.get();
  bool exists =
      gm ? gm->LevelExists(GameManager::levelLoaded) : GameManager::LevelExistsVerify(GameManager::levelLoaded);
  if (!exists) {
    PlayTransition(lastLevelDone_);
    return;
  }
  if (PreferenceStore* prefs = services().prefs; prefs && GemLevelEntries::GemsAreEnabled(*prefs)) {
    auto entry = GemLevelEntries::GetLevelWithGem(*prefs, GameManager::levelLoaded - 1);
    GameManager::rewardType = entry && !entry->gemCollected ? GameRewardType::Gem : GameRewardType::OnlyCoin;
  }
  PlayTransition(nextLevel_);
}

void GameplayUI::HandleRetryButton() {
  RestoreTimeScale();
  PlayTransition(retry_);
}

// --- rewarded ads ---------------------------------------------------------------------------

namespace {

bool onPhone(const Services& services) { return services.isMobilePlatform; }

}  // namespace

void GameplayUI::ShowRewardedAd() {
  adType = AdRewardType::Retry;
  if (!onPhone(services())) {
    HandleRetryButton();
    return;
  }
  AdDisplayer* ads = AdDisplayer::Instance();
  if (!ads || !ads->IsRewardedVideoLoaded()) return;
  Handle<GameplayUI> self(this);
  ads->ShowRewardedVideo([self](bool success) {
    if (success && self) self->HandleRetryButton();
    if (SoundManager* s = SoundManager::Instance()) s->ResumeMusic();
  });
  if (SoundManager* s = SoundManager::Instance()) s->PauseMusic();
  show(btnRetryLastShoot, false);
}

void GameplayUI::ShowAdForExtraGems() {
  adType = AdRewardType::ExtraGems;
  show(gemsHolder, false);
  if (!onPhone(services())) {
    GiveExtraGems();
    return;
  }
  AdDisplayer* ads = AdDisplayer::Instance();
  if (!ads || !ads->IsRewardedVideoLoaded()) return;
  Handle<GameplayUI> self(this);
  ads->ShowRewardedVideo([self](bool success) {
    // The gems are the player's even if the scene has moved on meanwhile.
    if (success) {
      if (self) {
        self->GiveExtraGems();
      } else {
        GameManager::AddGems(3);
      }
    }
    if (SoundManager* s = SoundManager::Instance()) s->ResumeMusic();
  });
  if (SoundManager* s = SoundManager::Instance()) s->PauseMusic();
}

void GameplayUI::GiveExtraGems() {
  GameManager::AddGems(3);
  RefreshGems();
}

// --- sharing --------------------------------------------------------------------------------

namespace {

ScreenshotShare* sharer(const Services& services) { return services.share; }

}  // namespace

void GameplayUI::ShowShareUI() {
  ScreenshotShare* share = sharer(services());
  if (!share) return;
  Handle<GameplayUI> self(this);
  share->captureScreen([self] {
    if (self) self->OnTakeScreen();
  });
}

void GameplayUI::OnTakeScreen() {
  ScreenshotShare* share = sharer(services());
  if (share && share->hasCapturedImage()) ShareScreenshot();
}

void GameplayUI::ShareScreenshot() {
  ScreenshotShare* share = sharer(services());
  if (!share) return;
  Localization* loc = services().localization;
  std::string text = replacePlaceholder(loc ? loc->translate("Game/ShareText") : std::string("Game/ShareText"),
                                        std::to_string(GameManager::levelLoaded));
  share->shareImage(text);
  show(shareButton, false);
}

// --- the device back key --------------------------------------------------------------------

// The back key answers an open confirm dialog with its cancel, and otherwise acts as the
// back button of the screen in view.
void GameplayUI::HandleBackKey() {
  DeviceKeys* keys = services().keys;
  if (!keys || !keys->wasReleased("back")) return;
  keys->consume("back");
  GemWarningController* dialog = warningController.get();
  if (dialog && dialog->gameObject().activeInHierarchy()) {
    if (auto cancel = dialog->cancelCallback) cancel();
    return;
  }
  // The key does what the back button does, and only while the button is offered (not in
  // the half second before the end panel, nor behind the curtain of a scene change).
  GameObject* back = btnBack ? &btnBack->gameObject() : nullptr;
  if (!back || !back->activeInHierarchy()) return;
  if (TransitionScreen* curtain = TransitionScreen::Instance(); curtain && curtain->IsCovering()) return;
  HandleBackButton();
}

}  // namespace game
