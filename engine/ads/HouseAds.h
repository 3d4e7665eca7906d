#pragma once
// The desktop's ad SDK: our own "house ads", shown by the game as a full-screen overlay
// with a countdown and a close button (the overlay only draws what this reports and calls
// close()). Time runs in real seconds, ticked by the frame loop after update.
//
// Modes (the command line's --ads):
//   ok    both kinds load at once after initialisation and again after each show;
//   slow  every load takes loadSeconds, so an early request finds nothing loaded;
//   none  initialisation succeeds but nothing ever loads;
//   fail  ads report loaded, but showing one fails with an error event.
// An interstitial can be closed after interstitialCloseAfter seconds. A rewarded video can
// be closed at any time; only one watched for rewardedSeconds reports the reward (before
// its close), and closing earlier reports the close alone.

#include <optional>

#include "engine/ads/AdMediation.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class Time;

enum class HouseAdsMode { None, Ok, Fail, Slow };

struct HouseAdsSettings {
  HouseAdsMode mode = HouseAdsMode::Ok;
  float loadSeconds = 4;             // slow mode: from init, or from the end of a show
  float interstitialSeconds = 5;     // countdown shown on an interstitial
  float interstitialCloseAfter = 3;  // the close button appears then
  float rewardedSeconds = 6;         // watch this long to earn the reward
};

class HouseAds final : public AdMediation, public FrameSystem {
 public:
  // `time` must outlive this; `trace` may be null.
  HouseAds(const Time& time, HouseAdsSettings settings, Trace* trace = nullptr);

  void initialize() override;
  bool isInterstitialLoaded() const override { return initialized_ && loaded_[0]; }
  bool isRewardedVideoLoaded() const override { return initialized_ && loaded_[1]; }
  void loadRewardedVideo() override;
  void showInterstitial() override { show(AdKind::Interstitial); }
  void showRewardedVideo() override { show(AdKind::Rewarded); }

  // The ad on screen, for the overlay.
  struct Showing {
    AdKind kind;
    float elapsed = 0;  // real seconds since it opened
    float length = 0;   // the countdown's full length
    bool rewarded = false;
  };
  const std::optional<Showing>& showing() const { return showing_; }
  float secondsLeft() const;
  bool canClose() const;
  // The player's close button; ignored while closing is not allowed.
  void close();

  const HouseAdsSettings& settings() const { return settings_; }
  // One tick: `realSeconds` since the last one. The frame loop ticks after update with the
  // frame's unscaled time; tests tick directly.
  void advance(float realSeconds);
  void afterUpdate() override;

 private:
  static int index(AdKind k) { return k == AdKind::Interstitial ? 0 : 1; }
  void show(AdKind kind);
  void startLoading(AdKind kind);

  const Time& time_;
  HouseAdsSettings settings_;
  bool initRequested_ = false;
  bool initialized_ = false;
  bool loaded_[2] = {false, false};
  float loadLeft_[2] = {-1, -1};  // < 0: not loading
  std::optional<Showing> showing_;
  // Events of a show request wait for the next tick, so they never arrive inside it.
  std::optional<AdKind> pendingOpen_, pendingFail_;
};

}  // namespace engine
