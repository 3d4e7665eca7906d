#pragma once
// The pending local notifications as they are kept in the preference store: one text
// under kPendingKey, {"next":4,"pending":[{"id":3,"at":1767290400,"category":..,"title":..,
// "body":..,"timer":false}]}, `at` in local seconds since the epoch of the game's own
// clock. Written by LocalNotifications; read back by it at start and by the
// `notifications` tool. Safe on hostile text: a damaged entry is skipped, a damaged list
// reads as none, each with a reason.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore;

struct LocalNotification {
  uint64_t id = 0;  // given by the service, unique within a profile
  double at = 0;    // local seconds since the epoch, of the game's (trusted) clock
  std::string title;
  std::string body;
  std::string category;
  // A timer of the user's service manager shows it too, should the game be closed then.
  bool timer = false;
};

struct NotificationList {
  uint64_t nextId = 1;
  std::vector<LocalNotification> pending;  // in time order, then in order scheduled
};

namespace notification_list {

inline constexpr const char* kPendingKey = "LocalNotifications";

struct ReadResult {
  std::optional<NotificationList> list;  // none: absent or not readable
  bool present = false;                  // the key exists
  std::string problem;                   // why the list or some entry was not read; empty when all was
};

ReadResult read(const PreferenceStore& prefs);
ReadResult parse(const std::string& text);
std::string serialize(const NotificationList& list);

// Sorts by time, ties in scheduling order.
void order(std::vector<LocalNotification>& pending);

// "YYYY-MM-DDTHH:MM:SS" of local seconds since the epoch (the seconds already carry the
// zone), with `separator` between date and time.
std::string formatLocalTime(double seconds, char separator = 'T');

}  // namespace notification_list
}  // namespace engine
