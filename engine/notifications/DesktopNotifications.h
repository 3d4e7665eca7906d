#pragma once
// The desktop's notifications. While the game runs, a due notification is shown through
// the desktop's notification service (libnotify over the D-Bus session). For the times the
// game is closed, as a phone would still show them, each scheduled one also gets a
// transient timer of the user's service manager that runs notify-send at its time:
//   systemd-run --user --unit=vantorix-notify-<profile>-<id> --on-calendar=.. -- notify-send ..
// A cancel stops every timer of the profile (by the unit prefix, so exactly ours), and a
// notification the running game shows itself stops its own timer first. Without
// systemd-run, notify-send or a reachable user manager there are no timers (one info
// line); without a D-Bus session nothing is shown (one log line), and a due notification
// still counts as delivered.
//
// The timer runs on the device's wall clock, the game on its own clock: a time is moved
// by the offset between the two at the moment it is scheduled.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/notifications/CommandRunner.h"
#include "engine/notifications/LocalNotifications.h"

namespace engine {

// Shows one notification on the desktop now.
class DesktopDisplay {
 public:
  virtual ~DesktopDisplay() = default;
  // False, with the reason, when the desktop cannot show notifications.
  virtual bool init(std::string& error) = 0;
  virtual bool show(const LocalNotification& n, std::string& error) = 0;
};

// libnotify; never tries to start a D-Bus session of its own.
class LibnotifyDisplay final : public DesktopDisplay {
 public:
  ~LibnotifyDisplay() override;
  bool init(std::string& error) override;
  bool show(const LocalNotification& n, std::string& error) override;

 private:
  bool initialized_ = false;
};

class DesktopNotificationBackend final : public NotificationBackend {
 public:
  // `profile` is the data folder: its timers are told apart from another profile's.
  // `osLocalNow` gives the OS's local time in seconds since the epoch (zone applied).
  DesktopNotificationBackend(const std::filesystem::path& profile, std::unique_ptr<CommandRunner> runner,
                             std::unique_ptr<DesktopDisplay> display, std::function<double()> osLocalNow);
  // The real thing: spawned commands, libnotify, the system clock.
  explicit DesktopNotificationBackend(const std::filesystem::path& profile);

  void initialize() override;
  bool arm(const LocalNotification& n, double now) override;
  void disarmAll(const std::vector<LocalNotification>& cancelled) override;
  void deliver(const LocalNotification& n) override;

  // "vantorix-notify-<8 hex digits of the profile>-"; a unit is that and the id.
  const std::string& unitPrefix() const { return prefix_; }

 private:
  bool timersAvailable();
  void show(const LocalNotification& n);
  std::string timerOf(const LocalNotification& n) const;

  std::string prefix_;
  std::unique_ptr<CommandRunner> runner_;
  std::unique_ptr<DesktopDisplay> display_;
  std::function<double()> osLocalNow_;
  std::optional<bool> timers_;  // decided on first use
  bool displayFailed_ = false;  // said once
  bool armFailed_ = false;      // said once
};

}  // namespace engine
