/*
 * Prints the pending notifications stored in a data folder's preference database. The folder, the
 * database file, the store's health and the stored list are checked in that order, and the first
 * failure ends the run with its own line. Entries go to `out` and complaints to `err`, so the
 * output stays pure JSON lines.
 */
#include "app/Notifications.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/notifications/NotificationList.h"
#include "engine/storage/PreferenceStore.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

int runNotifications(const CommonOptions& common, std::ostream& out, std::ostream& err) {
  const fs::path dir = common.dataDir.empty() ? defaultDataDir() : common.dataDir;
  // The store's own lines would repeat what this tool says once below.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  // With an error code these file checks do not throw; a path that cannot be examined counts as
  // absent.
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    err << "vantorix: notifications: no data folder at " << dir.string() << '\n';
    return 1;
  }
  const fs::path file = dir / "prefs.db";
  if (!fs::is_regular_file(file, ec)) {
    err << "vantorix: notifications: no preference database at " << file.string() << '\n';
    return 1;
  }
  engine::StoreOptions options;
  options.readOnly = true;
  engine::PreferenceStore prefs(file, options);
  if (prefs.openOutcome().health != engine::StoreHealth::Ok) {
    err << "vantorix: notifications: " << prefs.openOutcome().reason << '\n';
    return 1;
  }
  engine::notification_list::ReadResult stored = engine::notification_list::read(prefs);
  if (!stored.present) {
    err << "vantorix: notifications: " << file.string() << " holds no notification list (none was ever scheduled)\n";
    return 1;
  }
  // A list and a problem can come together: the readable entries are printed first, then the
  // problem makes the exit code 1.
  if (stored.list) {
    for (const engine::LocalNotification& n : stored.list->pending) {
      Json line{{"at", engine::notification_list::formatLocalTime(n.at)},
                {"category", n.category},
                {"title", n.title},
                {"body", n.body}};
      // Invalid UTF-8 in a title or body is replaced; the default handler would throw in the
      // middle of the list.
      out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }
  }
  if (!stored.problem.empty()) {
    err << "vantorix: notifications: " << file.string() << ": " << stored.problem << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
