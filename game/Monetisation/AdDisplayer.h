#pragma once
// The game's one contact with the ad SDK, alive for the whole run. It counts ended
// attempts (from level 6 on) and, every few of them, has the player asked whether to show
// an interstitial (the play scene's HUD asks, in its confirm dialog); and it shows rewarded
// videos on request, reporting through the caller's callback whether the reward was earned.
//
// A rewarded callback runs at most once per request: a watched video reports true at its
// reward and nothing more at its close, also when the SDK repeats an event.

#include <functional>
#include <string>

#include "engine/ads/AdMediation.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "game/common/GameTypes.h"

namespace game {

class AdDisplayer : public engine::Behaviour {
 public:
  static AdDisplayer* Instance() { return instance_.get(); }

  bool showInterstitialAd = true;
  int gamesPerInterstitial = 3;
  // Ended attempts still to go before the next notice.
  static inline int gameCount = 0;
  std::function<void(bool)> onInterstitialClose;
  std::function<void(bool)> onRewardedVideoClose;

  // Raised when a notice is due, with its text and what accepting does. The play scene's
  // HUD listens; with nobody listening (no play scene) the notice is skipped.
  static inline engine::Event<const std::string&, const std::function<void()>&> InterstitialNoticeDue;

  // Show one if loaded; otherwise nothing happens and the callback is not called.
  void ShowRewardedVideo(std::function<void(bool)> callback);
  void ShowInterstitial(std::function<void(bool)> onClose);
  void OnGameStateChanged(GameState newState, GameState oldState);
  void SetAdAmmount();
  void OnAcceptAd();
  void OnInterstitialDelegate(engine::AdEvent event, const std::string& error);
  void OnRewardedVideoDelegate(engine::AdEvent event, const std::string& error);

  // The SDK's is-loaded query, which callers ask before ShowRewardedVideo.
  bool IsRewardedVideoLoaded() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void onDestroy() override;

 private:
  engine::AdMediation& sdk() const;
  engine::Routine CountEndedAttempt();

  static inline engine::Handle<AdDisplayer> instance_;
  engine::Event<GameState, GameState>::Token stateToken_ = 0;
};

}  // namespace game
