// The browser page's notifications: a due one is shown with the Notifications API while
// the page is open. A closed page shows nothing (that would take a push server), so arm()
// arranges nothing. The browser asks the player for permission only on a gesture, so the
// question goes with the first tap after initialize().

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/notifications/PlatformNotifications.h"

// clang-format off
// 1 when the browser has notifications; the permission is asked for on the next tap.
EM_JS(int, vx_notifications_initialize, (), {
  if (typeof Notification == "undefined") return 0;
  if (Notification.permission == "default") {
    var ask = function() { Notification.requestPermission().catch(function() {}); };
    window.addEventListener("pointerup", ask, { once: true });
  }
  return 1;
});

// 1 shown, 0 not allowed (yet), -1 no notifications in this browser.
EM_JS(int, vx_notifications_show, (const char* title, const char* body, const char* tag), {
  if (typeof Notification == "undefined") return -1;
  if (Notification.permission != "granted") return 0;
  try {
    new Notification(UTF8ToString(title), { body: UTF8ToString(body), tag: UTF8ToString(tag) });
  } catch (e) {
    return 0;
  }
  return 1;
});
// clang-format on

namespace engine {

namespace {

class WebNotificationBackend final : public NotificationBackend {
 public:
  void initialize() override {
    logInfo(vx_notifications_initialize() ? "notifications: the browser shows them while the page is open"
                                          : "notifications: this browser has none; they are kept but not shown");
  }

  bool arm(const LocalNotification&, double) override { return false; }

  void disarmAll(const std::vector<LocalNotification>&) override {}

  void deliver(const LocalNotification& n) override {
    const int shown = vx_notifications_show(n.title.c_str(), n.body.c_str(), n.category.c_str());
    if (shown == 0 && !refusedSaid_) {
      refusedSaid_ = true;
      logInfo("notifications: the browser does not allow them for this page; not shown");
    }
  }

 private:
  bool refusedSaid_ = false;
};

}  // namespace

std::unique_ptr<NotificationBackend> platformNotificationBackend(const std::filesystem::path&) {
  return std::make_unique<WebNotificationBackend>();
}

}  // namespace engine
