#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "engine/notifications/DesktopNotifications.h"

namespace engine {

namespace {

// GDBus would otherwise try to start a session bus of its own (dbus-launch) when there is
// none; a game has no business doing that.
bool sessionBusKnown() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// D-Bus refuses text that is not UTF-8.
std::string validUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

}  // namespace

LibnotifyDisplay::~LibnotifyDisplay() {
  if (initialized_) notify_uninit();
}

bool LibnotifyDisplay::init(std::string& error) {
  if (initialized_) return true;
  if (!sessionBusKnown()) {
    error = "no D-Bus session";
    return false;
  }
  if (!notify_init("Vantorix")) {
    error = "libnotify could not start";
    return false;
  }
  initialized_ = true;
  return true;
}

bool LibnotifyDisplay::show(const LocalNotification& n, std::string& error) {
  if (!init(error)) return false;
  NotifyNotification* shown =
      notify_notification_new(validUtf8(n.title).c_str(), validUtf8(n.body).c_str(), "dialog-information");
  notify_notification_set_category(shown, validUtf8(n.category).c_str());
  GError* failure = nullptr;
  const bool ok = notify_notification_show(shown, &failure);
  if (!ok) error = failure && failure->message ? failure->message : "the notification service refused it";
  if (failure) g_error_free(failure);
  g_object_unref(G_OBJECT(shown));
  return ok;
}

}  // namespace engine
