#include "engine/notifications/DesktopNotifications.h"

#include <cmath>
#include <cstdio>

#include "engine/clock/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/notifications/PlatformNotifications.h"

namespace engine {

namespace {

// The timer fires this long after the game's own time for it, so that a game still
// running shows the notification and stops the timer before the timer can show it twice.
constexpr double kTimerGrace = 5;

// One timer per notification; the id keeps the name unique within the profile.
constexpr const char* kUnitStem = "vantorix-notify-";

std::string profileTag(const std::filesystem::path& profile) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(profile, ec);
  const std::string text = (ec ? profile : absolute).lexically_normal().string();
  uint32_t h = 2166136261u;  // FNV-1a: short, stable across runs and builds
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  char out[9];
  std::snprintf(out, sizeof out, "%08x", h);
  return out;
}

}  // namespace

DesktopNotificationBackend::DesktopNotificationBackend(const std::filesystem::path& profile,
                                                       std::unique_ptr<CommandRunner> runner,
                                                       std::unique_ptr<DesktopDisplay> display,
                                                       std::function<double()> osLocalNow)
    : prefix_(kUnitStem + profileTag(profile) + "-"),
      runner_(std::move(runner)),
      display_(std::move(display)),
      osLocalNow_(std::move(osLocalNow)) {}

DesktopNotificationBackend::DesktopNotificationBackend(const std::filesystem::path& profile)
    : DesktopNotificationBackend(profile, std::make_unique<SpawnCommandRunner>(), std::make_unique<LibnotifyDisplay>(),
                                 osLocalSeconds) {}

std::unique_ptr<NotificationBackend> platformNotificationBackend(const std::filesystem::path& profile) {
  return std::make_unique<DesktopNotificationBackend>(profile);
}

std::string DesktopNotificationBackend::timerOf(const LocalNotification& n) const {
  return prefix_ + std::to_string(n.id) + ".timer";
}

void DesktopNotificationBackend::initialize() {
  std::string error;
  if (!display_->init(error) && !displayFailed_) {
    displayFailed_ = true;
    logInfo("notifications: the desktop cannot show notifications (" + error + ")");
  }
}

bool DesktopNotificationBackend::timersAvailable() {
  if (timers_) return *timers_;
  // Each answers by its exit status alone; none of them shows or changes anything.
  timers_ = runner_->run({"systemd-run", "--version"}) == 0 && runner_->run({"notify-send", "--version"}) == 0 &&
            runner_->run({"systemctl", "--user", "--quiet", "show-environment"}) == 0;
  if (!*timers_)
    logInfo(
        "notifications: no user service manager with systemd-run and notify-send; notifications are shown "
        "only while the game runs");
  return *timers_;
}

bool DesktopNotificationBackend::arm(const LocalNotification& n, double now) {
  const double wallNow = osLocalNow_();
  const double wallAt = n.at - (now - wallNow) + kTimerGrace;
  // Due at once: the running game shows it on its next frame.
  if (!(wallAt > wallNow + kTimerGrace) || !timersAvailable()) return false;
  const std::string unit = prefix_ + std::to_string(n.id);
  // The calendar is read in the device's zone, which wall-clock local seconds already are.
  const std::string when = notification_list::formatLocalTime(std::ceil(wallAt), ' ');
  // Titles and bodies are arguments of their own after "--": never options, never a command.
  const int status =
      runner_->run({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                    "--description=Vantorix notification", "--on-calendar=" + when, "--timer-property=AccuracySec=1s",
                    "--", "notify-send", "--app-name=Vantorix", "--category=" + n.category, "--", n.title, n.body});
  if (status == 0) return true;
  if (!armFailed_) {
    armFailed_ = true;
    logWarn("notifications: systemd-run could not set the timer " + unit + " (status " + std::to_string(status) +
            "); it is shown only if the game runs then");
  }
  return false;
}

void DesktopNotificationBackend::disarmAll(const std::vector<LocalNotification>& cancelled) {
  bool anyTimer = false;
  for (const LocalNotification& n : cancelled) anyTimer = anyTimer || n.timer;
  if (!anyTimer) return;
  // The pattern stops this profile's timers only; systemctl matches it against loaded units.
  if (runner_->run({"systemctl", "--user", "--quiet", "stop", prefix_ + "*.timer"}) != 0)
    logWarn("notifications: the timers " + prefix_ + "* could not be stopped");
}

void DesktopNotificationBackend::deliver(const LocalNotification& n) {
  if (n.timer) {
    const std::string timer = timerOf(n);
    // systemctl's "inactive": the timer has run out, so it showed this while the game was
    // closed. Any other answer leaves the showing to the game.
    constexpr int kInactive = 3;
    const int state = runner_->run({"systemctl", "--user", "--quiet", "is-active", timer});
    if (state == kInactive) return;
    if (state == 0) runner_->run({"systemctl", "--user", "--quiet", "stop", timer});
  }
  show(n);
}

void DesktopNotificationBackend::show(const LocalNotification& n) {
  std::string error;
  if (display_->show(n, error)) return;
  if (displayFailed_) return;
  displayFailed_ = true;
  logInfo("notifications: \"" + n.title + "\" was not shown: " + error);
}

}  // namespace engine
