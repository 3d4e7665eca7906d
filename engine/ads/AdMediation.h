#pragma once
// The ad mediation SDK as the game uses it: initialise once, ask whether an interstitial or
// a rewarded video is loaded, show one, and hear what happens to it. Events are delivered
// on the main thread from the frame loop, never from inside initialize() or show*(), so a
// caller can finish its own bookkeeping after asking (pausing music, hiding a button)
// before any answer arrives. Every event is also traced as
//   {"event":"ad","what":"opened","kind":"rewarded"}
// ("what": initialized, initFailed, loaded, opened, closed, error, reward; "kind" is absent
// for the two initialisation events; "error" only on initFailed and error).

#include <functional>
#include <string>

namespace engine {

class Trace;

enum class AdKind { Interstitial, Rewarded };
enum class AdEvent { Opened, Closed, Error, Reward };

const char* toString(AdKind kind);
const char* toString(AdEvent event);

class AdMediation {
 public:
  using InitCallback = std::function<void(bool success, const std::string& error)>;
  using EventHandler = std::function<void(AdEvent event, const std::string& error)>;

  explicit AdMediation(Trace* trace = nullptr) : trace_(trace) {}
  virtual ~AdMediation() = default;
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  void setInitializationCallback(InitCallback cb) { onInit_ = std::move(cb); }
  void setInterstitialHandler(EventHandler h) { onInterstitial_ = std::move(h); }
  void setRewardedVideoHandler(EventHandler h) { onRewarded_ = std::move(h); }

  virtual void initialize() = 0;
  virtual bool isInterstitialLoaded() const = 0;
  virtual bool isRewardedVideoLoaded() const = 0;
  // Asks for a rewarded video to be loaded ahead of need; nothing when one is loaded or
  // loading, and before initialisation (which loads one anyway).
  virtual void loadRewardedVideo() = 0;
  // Do nothing when no ad of the kind is loaded or one is already on screen.
  virtual void showInterstitial() = 0;
  virtual void showRewardedVideo() = 0;

 protected:
  // For backends: traces the event, then calls the handler of its kind, if any.
  void deliverInit(bool success, const std::string& error);
  void deliver(AdKind kind, AdEvent event, const std::string& error = {});
  void traceLoaded(AdKind kind);

 private:
  Trace* trace_;
  InitCallback onInit_;
  EventHandler onInterstitial_, onRewarded_;
};

// No ads at all: initialisation succeeds and nothing is ever loaded. For tests and
// platforms without an SDK.
class NullAdMediation final : public AdMediation {
 public:
  using AdMediation::AdMediation;
  void initialize() override { deliverInit(true, {}); }
  bool isInterstitialLoaded() const override { return false; }
  bool isRewardedVideoLoaded() const override { return false; }
  void loadRewardedVideo() override {}
  void showInterstitial() override {}
  void showRewardedVideo() override {}
};

}  // namespace engine
