/*
 * Counts ended attempts towards an interstitial notice and passes ad SDK events on to the
 * callbacks of whoever asked for an ad. A game state change leads through a short wait to
 * SetAdAmmount, which raises the notice when the count runs out; accepting it shows the ad. Each
 * kind of ad has one callback slot, filled by the Show method and read by its event handler. Only
 * the first instance does any of this.
 */
#include "game/Monetisation/AdDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/text/Localization.h"
#include "game/Gameplay/GameManager.h"

namespace game {

using namespace engine;

void AdDisplayer::awake() {
  // A duplicate is turned away here, and the same test in onEnable and start keeps it from
  // subscribing or taking over the SDK's handlers.
  if (instance_ && instance_.get() != this) {
    scene().destroy(gameObject());
    return;
  }
  instance_ = this;
  // The runtime creates it among the objects that survive loads; one made in a scene moves there.
  SceneManager& scenes = *services().scenes;
  if (&scene() != &scenes.persistentScene() && !gameObject().transform().parent()) scenes.keepAcrossLoads(gameObject());
}

void AdDisplayer::onDestroy() {
  // A duplicate being destroyed must not clear the handle to the instance that stays.
  if (instance_.get() == this) instance_.reset();
}

void AdDisplayer::onEnable() {
  if (instance_.get() != this) return;
  // The lambda holds a bare this, so onDisable has to end the subscription before the object goes.
  stateToken_ = GameManager::GameStateChanged.subscribe(
      [this](GameState newState, GameState oldState) { OnGameStateChanged(newState, oldState); });
}

void AdDisplayer::onDisable() {
  GameManager::GameStateChanged.unsubscribe(stateToken_);
  stateToken_ = 0;
}

AdMediation& AdDisplayer::sdk() const { return *services().ads; }

void AdDisplayer::start() {
  if (instance_.get() != this) return;
  gameCount = gamesPerInterstitial;
  AdMediation& ads = sdk();
  ads.setInitializationCallback([](bool success, const std::string& error) {
    if (success) {
      logInfo("ad SDK initialised");
    } else {
      logWarn("ad SDK failed to initialise: " + error);
    }
  });
  // Both handlers are set before initialize so that no early event is missed.
  ads.setInterstitialHandler([this](AdEvent e, const std::string& error) { OnInterstitialDelegate(e, error); });
  ads.setRewardedVideoHandler([this](AdEvent e, const std::string& error) { OnRewardedVideoDelegate(e, error); });
  ads.initialize();
}

bool AdDisplayer::IsRewardedVideoLoaded() const { return sdk().isRewardedVideoLoaded(); }

void AdDisplayer::OnGameStateChanged(GameState newState, GameState) {
  if (newState == GameState::GameOver || newState == GameState::LevelCompleted)
    startRoutine(*this, CountEndedAttempt());
}

Routine AdDisplayer::CountEndedAttempt() {
  co_await WaitForSeconds{0.5f};
  SetAdAmmount();
}

void AdDisplayer::SetAdAmmount() {
  // Attempts below level 6 return before the decrement and so do not use up the count.
  if (!showInterstitialAd || GameManager::levelLoaded < 6) return;
  // With the default of 3 the count goes 2, 1, 0, and the third counted attempt raises the first
  // notice.
  if (--gameCount > 0) return;
  // The upper bound is exclusive, so the default of 3 draws 3, 4 or 5 attempts until the next
  // notice.
  gameCount = services().random->range(gamesPerInterstitial, gamesPerInterstitial + 3);
  // The count is renewed whether or not anyone is there to ask.
  std::string text =
      replacePlaceholder(services().localization->translate("Game/GameAd_Message"), std::to_string(gameCount));
  InterstitialNoticeDue.raise(text, [this] { OnAcceptAd(); });
}

// The asker closes its notice after this.
void AdDisplayer::OnAcceptAd() {
  ShowInterstitial([](bool) {});
}

void AdDisplayer::ShowInterstitial(std::function<void(bool)> onClose) {
  // Stored before the ad is shown, so that the first event already finds it.
  onInterstitialClose = std::move(onClose);
  if (sdk().isInterstitialLoaded()) sdk().showInterstitial();
}

void AdDisplayer::ShowRewardedVideo(std::function<void(bool)> callback) {
  onRewardedVideoClose = std::move(callback);
  if (sdk().isRewardedVideoLoaded()) sdk().showRewardedVideo();
}

void AdDisplayer::OnInterstitialDelegate(AdEvent event, const std::string& error) {
  if (event == AdEvent::Error) logWarn("interstitial failed: " + error);
  if (!onInterstitialClose) return;
  // Called through a copy, so a callback may itself request another interstitial and replace the
  // member while it runs. The member is kept afterwards: one ad reports true when it opens and
  // false when it closes.
  auto callback = onInterstitialClose;
  if (event == AdEvent::Opened) callback(true);
  if (event == AdEvent::Closed || event == AdEvent::Error) callback(false);
}

void AdDisplayer::OnRewardedVideoDelegate(AdEvent event, const std::string& error) {
  if (event == AdEvent::Opened) {
    logInfo("rewarded video shown");
    return;
  }
  if (event == AdEvent::Error) logWarn("rewarded video failed: " + error);
  // Other events leave the callback waiting for its outcome.
  if (event != AdEvent::Reward && event != AdEvent::Closed && event != AdEvent::Error) return;
  // Taken before the call: one request, one answer, whatever the SDK sends after.
  auto callback = std::exchange(onRewardedVideoClose, nullptr);
  // After a Reward the slot is empty, so the Closed that follows finds no callback and cannot
  // report false.
  if (callback) callback(event == AdEvent::Reward);
}

}  // namespace game
