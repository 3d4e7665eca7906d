/*
 * Keeps the pending notifications sorted by time, mirrors them in the preference store and hands
 * them to the backend. The constructor loads the list; scheduling, cancelling and delivering
 * change it in memory and then write it whole through store(). The frame check looks at the front
 * entry alone, so the list has to be sorted again after each insertion.
 */
#include "engine/notifications/LocalNotifications.h"

#include <cmath>
#include <limits>

#include "engine/clock/LocalClock.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

LocalNotifications::LocalNotifications(PreferenceStore& prefs, const LocalClock& clock,
                                       std::unique_ptr<NotificationBackend> backend, Trace* trace)
    : prefs_(prefs), clock_(clock), backend_(std::move(backend)), trace_(trace) {
  notification_list::ReadResult stored = notification_list::read(prefs_);
  if (!stored.problem.empty()) logWarn("notifications: " + stored.problem);
  // Without a readable list the default one stays: nothing pending, ids from 1.
  if (stored.list) list_ = std::move(*stored.list);
}

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::initialize() {
  if (initialized_) return;
  backend_->initialize();
  initialized_ = true;
}

void LocalNotifications::schedule(double at, std::string title, std::string body, std::string category) {
  if (!std::isfinite(at)) {
    logWarn("notifications: \"" + title + "\" has no time to be shown at; not scheduled");
    return;
  }
  LocalNotification n;
  n.id = list_.nextId++;
  // The counter is unsigned and wraps to 0 after the largest id; numbering then starts again at 1.
  if (list_.nextId == 0) list_.nextId = 1;
  n.at = at;
  n.title = std::move(title);
  n.body = std::move(body);
  n.category = std::move(category);
  // Arming comes before the list is stored, so the saved entry records whether a timer exists and
  // deliver() still knows it after a restart.
  n.timer = backend_->arm(n, clock_.now());
  traceEvent("scheduled", &n);
  list_.pending.push_back(std::move(n));
  notification_list::order(list_.pending);
  store();
}

void LocalNotifications::cancelAll() {
  traceEvent("cancelled", nullptr);
  std::vector<LocalNotification> cancelled;
  // The swap empties the pending list and keeps its entries, which the backend needs to see
  // whether a timer was among them.
  cancelled.swap(list_.pending);
  backend_->disarmAll(cancelled);
  // Nothing stored and nothing pending: a write would change nothing.
  if (cancelled.empty() && !prefs_.hasKey(notification_list::kPendingKey)) return;
  store();
}

double LocalNotifications::nextDue() const {
  // Infinity keeps the comparison in afterUpdate() false while nothing is pending.
  return list_.pending.empty() ? std::numeric_limits<double>::infinity() : list_.pending.front().at;
}

void LocalNotifications::afterUpdate() {
  if (clock_.now() >= nextDue()) deliverDue();
}

void LocalNotifications::deliverDue() {
  const double now = clock_.now();
  size_t due = 0;
  while (due < list_.pending.size() && list_.pending[due].at <= now) ++due;
  if (due == 0) return;
  // With times 10, 20 and 30 and a clock at 20, due is 2: the first two are copied out and erased,
  // and 30 moves to the front.
  std::vector<LocalNotification> delivered(list_.pending.begin(), list_.pending.begin() + static_cast<long>(due));
  list_.pending.erase(list_.pending.begin(), list_.pending.begin() + static_cast<long>(due));
  // Off the list before it is shown: a backend that fails still counts it as delivered,
  // so it never comes back on every frame.
  store();
  for (const LocalNotification& n : delivered) {
    traceEvent("delivered", &n);
    backend_->deliver(n);
  }
}

void LocalNotifications::store() {
  if (!prefs_.setString(notification_list::kPendingKey, notification_list::serialize(list_)))
    logWarn("notifications: the pending list could not be saved; it is kept for this run");
}

// A null n marks an event about the whole list, which is traced without the entry's fields.
void LocalNotifications::traceEvent(const char* what, const LocalNotification* n) const {
  if (!trace_ || !trace_->enabled()) return;
  TraceFields f{{"what", what}};
  if (n) {
    f["at"] = notification_list::formatLocalTime(n->at);
    f["category"] = n->category;
    f["title"] = n->title;
    f["body"] = n->body;
  }
  trace_->emit("notification", f);
}

}  // namespace engine
