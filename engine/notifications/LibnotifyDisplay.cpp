/*
 * Shows notifications through libnotify, reached by a table of function pointers that is filled at
 * link time or, without VX_STATIC_BACKENDS, from the shared library at first use. show() goes
 * through init(), which looks for a session bus, fetches the table and starts libnotify. Success
 * is remembered and undone by the destructor; after a failure the next show() tries again.
 */
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "engine/notifications/DesktopNotifications.h"

#ifndef VX_STATIC_BACKENDS
#include "engine/backends/SharedLibrary.h"
#endif

namespace engine {

namespace {

// GDBus would otherwise try to start a session bus of its own (dbus-launch) when there is
// none; a game has no business doing that.
bool sessionBusKnown() {
  // An address in the environment is enough and is not tried out here.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // Otherwise the bus is expected as an entry named "bus" in the runtime directory. The error code
  // overload makes a failed lookup count as absent instead of throwing.
  return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// libnotify and GLib under it (a dozen libraries) are opened with the first notification
// shown, not at start; their header gives the types.
struct Libnotify {
  decltype(&notify_init) init;
  decltype(&notify_uninit) uninit;
  decltype(&notify_notification_new) notificationNew;
  decltype(&notify_notification_set_category) setCategory;
  decltype(&notify_notification_show) show;
  decltype(&g_utf8_make_valid) makeValid;
  decltype(&g_free) free;
  decltype(&g_error_free) errorFree;
  decltype(&g_object_unref) unref;
};

#ifdef VX_STATIC_BACKENDS
const Libnotify* libnotify(std::string&) {
  static const Libnotify api{&notify_init,
                             &notify_uninit,
                             &notify_notification_new,
                             &notify_notification_set_category,
                             &notify_notification_show,
                             &g_utf8_make_valid,
                             &g_free,
                             &g_error_free,
                             &g_object_unref};
  return &api;
}
#else
template <typename F>
bool find(SharedLibrary& lib, F& slot, const char* name) {
  // F is deduced from the slot, so the cast takes the type that the library's header declares.
  slot = reinterpret_cast<F>(lib.symbol(name));
  return slot != nullptr;
}

const Libnotify* libnotify(std::string& error) {
  static SharedLibrary lib("libnotify.so.4");
  static Libnotify api{};
  // Runs once per process: the chain stops at the first missing symbol, and that failure holds for
  // later calls too. The error text is therefore written outside it, on each call.
  static const bool ok = lib.loaded() && find(lib, api.init, "notify_init") && find(lib, api.uninit, "notify_uninit") &&
                         find(lib, api.notificationNew, "notify_notification_new") &&
                         find(lib, api.setCategory, "notify_notification_set_category") &&
                         find(lib, api.show, "notify_notification_show") &&
                         find(lib, api.makeValid, "g_utf8_make_valid") && find(lib, api.free, "g_free") &&
                         find(lib, api.errorFree, "g_error_free") && find(lib, api.unref, "g_object_unref");
  if (!ok) error = "cannot load libnotify.so.4: " + lib.error();
  return ok ? &api : nullptr;
}
#endif

// D-Bus refuses text that is not UTF-8.
std::string validUtf8(const Libnotify& api, const std::string& text) {
  // GLib returns a new string that the caller owns, so it is copied before it is freed.
  gchar* valid = api.makeValid(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(valid);
  api.free(valid);
  return out;
}

}  // namespace

LibnotifyDisplay::~LibnotifyDisplay() {
  std::string unused;
  // initialized_ is set only after the table was obtained, so the pointer cannot be null here.
  if (initialized_) libnotify(unused)->uninit();
}

bool LibnotifyDisplay::init(std::string& error) {
  if (initialized_) return true;
  if (!sessionBusKnown()) {
    error = "no D-Bus session";
    return false;
  }
  const Libnotify* api = libnotify(error);
  if (!api) return false;
  if (!api->init("Vantorix")) {
    error = "libnotify could not start";
    return false;
  }
  initialized_ = true;
  return true;
}

bool LibnotifyDisplay::show(const LocalNotification& n, std::string& error) {
  if (!init(error)) return false;
  const Libnotify& api = *libnotify(error);
  NotifyNotification* shown =
      api.notificationNew(validUtf8(api, n.title).c_str(), validUtf8(api, n.body).c_str(), "dialog-information");
  api.setCategory(shown, validUtf8(api, n.category).c_str());
  GError* failure = nullptr;
  const bool ok = api.show(shown, &failure);
  // The message belongs to the GError and has to be copied before that is freed. The fallback
  // covers a failure that came without one.
  if (!ok) error = failure && failure->message ? failure->message : "the notification service refused it";
  if (failure) api.errorFree(failure);
  // Drops our reference only; what the desktop already shows stays up.
  api.unref(shown);
  return ok;
}

}  // namespace engine
