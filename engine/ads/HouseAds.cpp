/*
 * Simulates an ad SDK with timers. Requests only record what is wanted; advance() acts on it once
 * a tick: initialisation, then a pending failure or opening or the running ad, then the load
 * countdowns. close() is the exception and delivers its event at once. State is changed before
 * each event goes out, so a handler can call back in.
 */
#include "engine/ads/HouseAds.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

HouseAds::HouseAds(const Time& time, HouseAdsSettings settings, Trace* trace)
    : AdMediation(trace), time_(time), settings_(settings) {}

void HouseAds::initialize() { initRequested_ = true; }

void HouseAds::loadRewardedVideo() {
  const int i = index(AdKind::Rewarded);
  // A show in progress reloads its kind when it ends.
  if (!initialized_ || loaded_[i] || loadLeft_[i] >= 0 || showing_ || pendingOpen_ || pendingFail_) return;
  startLoading(AdKind::Rewarded);
}

void HouseAds::startLoading(AdKind kind) {
  int i = index(kind);
  loaded_[i] = false;
  switch (settings_.mode) {
    case HouseAdsMode::None: loadLeft_[i] = -1; break;
    case HouseAdsMode::Slow: loadLeft_[i] = std::max(settings_.loadSeconds, 0.0f); break;
    case HouseAdsMode::Ok:
    // Zero still counts as loading; the last loop of advance() turns it into a loaded ad.
    case HouseAdsMode::Fail: loadLeft_[i] = 0; break;
  }
}

void HouseAds::show(AdKind kind) {
  if (!initialized_ || !loaded_[index(kind)] || showing_ || pendingOpen_ || pendingFail_) return;
  // The ad is used up even when the show is going to fail.
  loaded_[index(kind)] = false;
  if (settings_.mode == HouseAdsMode::Fail) {
    pendingFail_ = kind;
    return;
  }
  pendingOpen_ = kind;
}

float HouseAds::secondsLeft() const {
  if (!showing_) return 0;
  // An interstitial counts down to its close button, not to its full length: with the default 3 s,
  // 1 s after opening leaves 2.
  float until = showing_->kind == AdKind::Interstitial ? settings_.interstitialCloseAfter : showing_->length;
  return std::max(0.0f, until - showing_->elapsed);
}

bool HouseAds::canClose() const {
  if (!showing_) return false;
  return showing_->kind == AdKind::Rewarded || showing_->elapsed >= settings_.interstitialCloseAfter;
}

void HouseAds::close() {
  if (!canClose()) return;
  AdKind kind = showing_->kind;
  showing_.reset();
  startLoading(kind);
  deliver(kind, AdEvent::Closed);
}

void HouseAds::afterUpdate() { advance(time_.unscaledDeltaTime()); }

void HouseAds::advance(float dt) {
  if (initRequested_ && !initialized_) {
    initialized_ = true;
    startLoading(AdKind::Interstitial);
    startLoading(AdKind::Rewarded);
    deliverInit(true, {});
  }
  if (!initialized_) return;

  if (pendingFail_) {
    AdKind kind = *pendingFail_;
    pendingFail_.reset();
    startLoading(kind);
    deliver(kind, AdEvent::Error, "the house ad could not be played");
  }
  if (pendingOpen_) {
    AdKind kind = *pendingOpen_;
    pendingOpen_.reset();
    float length = kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
    // The opening tick's dt is not charged to the ad, so elapsed starts at 0.
    showing_ = Showing{kind, 0, length, false};
    deliver(kind, AdEvent::Opened);
  } else if (showing_) {
    showing_->elapsed += dt;
    if (showing_->kind == AdKind::Rewarded && !showing_->rewarded && showing_->elapsed >= showing_->length) {
      // Set before delivering, so the reward comes once per show. The handler may call close(),
      // which empties showing_, so it is not touched afterwards.
      showing_->rewarded = true;
      deliver(AdKind::Rewarded, AdEvent::Reward);
    }
  }

  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    int i = index(kind);
    if (loadLeft_[i] < 0) continue;
    // A load started earlier in this tick is charged too: 4 s at dt 0.5 ends on the eighth tick,
    // this one included.
    loadLeft_[i] -= dt;
    if (loadLeft_[i] <= 0) {
      loadLeft_[i] = -1;
      loaded_[i] = true;
      traceLoaded(kind);
    }
  }
}

}  // namespace engine
