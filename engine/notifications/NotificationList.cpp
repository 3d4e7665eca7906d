/*
 * Turns the pending list into JSON text and back. read() fetches the text from the preferences and
 * passes it to parse(), which checks each element through entry() and sorts what is left;
 * serialize() writes the same shape. Damage is reported in the result's problem text: a bad entry
 * costs only itself, a bad outer structure the whole list.
 */
#include "engine/notifications/NotificationList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/clock/LocalDate.h"
#include "engine/storage/PreferenceStore.h"

namespace engine::notification_list {

namespace {

using Json = nlohmann::ordered_json;

// Far enough for any date a player could mean, near enough that time_t and the calendar
// functions never overflow.
constexpr double kLatest = 253402300799.0;  // 9999-12-31T23:59:59

// All or nothing: a missing or mistyped field drops the entry, except "timer", which then counts
// as false.
std::optional<LocalNotification> entry(const Json& e) {
  if (!e.is_object()) return std::nullopt;
  auto text = [&e](const char* name) -> const Json* {
    auto it = e.find(name);
    return it != e.end() && it->is_string() ? &*it : nullptr;
  };
  auto id = e.find("id");
  auto at = e.find("at");
  const Json *title = text("title"), *body = text("body"), *category = text("category");
  // The id has to be a non-negative whole number, so -1, 3.5 and "3" are turned down; the time may
  // have a fraction.
  if (id == e.end() || !id->is_number_unsigned() || at == e.end() || !at->is_number() || !title || !body || !category)
    return std::nullopt;
  double seconds = at->get<double>();
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLatest) return std::nullopt;
  LocalNotification n;
  n.id = id->get<uint64_t>();
  n.at = seconds;
  n.title = title->get<std::string>();
  n.body = body->get<std::string>();
  n.category = category->get<std::string>();
  auto timer = e.find("timer");
  n.timer = timer != e.end() && timer->is_boolean() && timer->get<bool>();
  return n;
}

}  // namespace

ReadResult parse(const std::string& text) {
  ReadResult r;
  r.present = true;
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests
  // before anything else.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("pending") || !j["pending"].is_array()) {
    r.problem = "the stored notification list is not readable";
    return r;
  }
  NotificationList list;
  size_t skipped = 0;
  for (const Json& e : j["pending"]) {
    if (auto n = entry(e)) {
      list.pending.push_back(std::move(*n));
    } else {
      ++skipped;
    }
  }
  uint64_t highest = 0;
  for (const LocalNotification& n : list.pending) highest = std::max(highest, n.id);
  // A missing "next" becomes a JSON null, which is not a number and so falls back to 1 below.
  const Json& next = j.contains("next") ? j["next"] : Json();
  // The next id must lie above those in use, whatever the text says: a stored 4 with a highest id
  // of 7 gives 8, a stored 12 stays 12.
  list.nextId = std::max<uint64_t>(next.is_number_unsigned() ? next.get<uint64_t>() : 1, highest + 1);
  if (list.nextId == 0) list.nextId = 1;  // wrapped past the largest id
  if (skipped > 0) r.problem = std::to_string(skipped) + " stored notification(s) not readable were dropped";
  order(list.pending);
  r.list = std::move(list);
  return r;
}

ReadResult read(const PreferenceStore& prefs) {
  if (!prefs.hasKey(kPendingKey)) return {};
  std::optional<PrefValue> value = prefs.get(kPendingKey);
  // The preference may hold another type; get_if then gives null, and the key is reported as
  // present but unreadable.
  const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  if (!text) {
    ReadResult r;
    r.present = true;
    r.problem = "the stored notification list is not a text";
    return r;
  }
  return parse(*text);
}

std::string serialize(const NotificationList& list) {
  Json pending = Json::array();
  for (const LocalNotification& n : list.pending)
    pending.push_back(Json{{"id", n.id},
                           {"at", n.at},
                           {"category", n.category},
                           {"title", n.title},
                           {"body", n.body},
                           {"timer", n.timer}});
  // Invalid UTF-8 in a title or body is written as the replacement character; the default handler
  // would throw. The indent of -1 keeps the text on one line.
  return Json{{"next", list.nextId}, {"pending", std::move(pending)}}.dump(-1, ' ', false,
                                                                           Json::error_handler_t::replace);
}

void order(std::vector<LocalNotification>& pending) {
  // Different times decide alone; at equal times the lower id goes first. Entries equal in both
  // keep their order.
  std::stable_sort(pending.begin(), pending.end(), [](const LocalNotification& a, const LocalNotification& b) {
    return a.at != b.at ? a.at < b.at : a.id < b.id;
  });
}

std::string formatLocalTime(double seconds, char separator) {
  // Times outside the calendar's range are pulled to its ends: -5 is formatted as 0, the start of
  // 1970.
  return formatLocalDate(std::clamp(seconds, 0.0, kLatest), separator);
}

}  // namespace engine::notification_list
