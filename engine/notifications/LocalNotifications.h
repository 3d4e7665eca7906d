#pragma once
// Local notifications: schedule one at a time of the game's clock with a title, a body and
// a category, or cancel all pending ones. The pending list lives in the preference store,
// so it survives restarts, and the due ones are delivered while the game runs (checked
// every frame against the next due time, so a frame costs one comparison). A backend shows
// them; a phone would also show them while the app is closed, which a backend may arrange
// (the desktop's does so through timers of the user's service manager).
//
// Every change is traced as
//   {"event":"notification","what":"scheduled"|"delivered","at":"YYYY-MM-DDTHH:MM:SS",
//    "category":..,"title":..,"body":..}
// and a cancel as {"event":"notification","what":"cancelled"}.

#include <memory>
#include <string>
#include <vector>

#include "engine/notifications/NotificationList.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class PreferenceStore;
class LocalClock;
class Trace;

// What a platform provides. Called on the main thread only.
class NotificationBackend {
 public:
  virtual ~NotificationBackend() = default;
  // Asks the platform for what showing notifications needs (a phone asks for permission).
  virtual void initialize() = 0;
  // A notification was scheduled, `now` on the game's clock. True when something outside
  // the game will show it if the game is closed at its time.
  virtual bool arm(const LocalNotification& n, double now) = 0;
  // Every pending notification was cancelled (`cancelled` is what was pending).
  virtual void disarmAll(const std::vector<LocalNotification>& cancelled) = 0;
  // A notification is due while the game runs: show it (and stop its outside delivery).
  virtual void deliver(const LocalNotification& n) = 0;
};

// Shows nothing and arms nothing; for headless runs and tests, which still keep the list
// and trace every delivery.
class NullNotificationBackend final : public NotificationBackend {
 public:
  void initialize() override {}
  bool arm(const LocalNotification&, double) override { return false; }
  void disarmAll(const std::vector<LocalNotification>&) override {}
  void deliver(const LocalNotification&) override {}
};

class LocalNotifications final : public FrameSystem {
 public:
  // `prefs` and `clock` must outlive this; `trace` may be null. Reads the stored list (a
  // damaged one is logged once and replaced by the next change).
  LocalNotifications(PreferenceStore& prefs, const LocalClock& clock, std::unique_ptr<NotificationBackend> backend,
                     Trace* trace = nullptr);
  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // False until initialize() has run in this run of the game.
  bool isInitialized() const { return initialized_; }
  void initialize();

  // `at` in local seconds of the game's clock; a time already past is delivered on the
  // next frame.
  void schedule(double at, std::string title, std::string body, std::string category);
  void cancelAll();
  // In time order, ties in scheduling order.
  const std::vector<LocalNotification>& pending() const { return list_.pending; }

  // Delivers every notification due by the clock's now, in time order. The frame loop
  // calls it after update; tests call it directly.
  void deliverDue();
  void afterUpdate() override;

 private:
  void store();
  void traceEvent(const char* what, const LocalNotification* n) const;
  double nextDue() const;

  PreferenceStore& prefs_;
  const LocalClock& clock_;
  std::unique_ptr<NotificationBackend> backend_;
  Trace* trace_;
  NotificationList list_;
  bool initialized_ = false;
};

}  // namespace engine
