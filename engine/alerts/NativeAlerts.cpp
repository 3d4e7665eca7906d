/*
 * Keeps alerts in a queue whose front is the one on screen. show() adjusts the buttons and
 * appends; answer() checks the index, removes the front, runs its callback and then opens the
 * next. Each newly opened front goes through traceOpen(), which advances the serial before
 * tracing.
 */
#include "engine/alerts/NativeAlerts.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

void DesktopAlerts::show(Alert alert) {
  if (alert.buttons.empty()) {
    logWarn("alert \"" + alert.title + "\" has no buttons; showing OK");
    alert.buttons.emplace_back("OK");
  } else if (alert.buttons.size() > 2) {
    logWarn("alert \"" + alert.title + "\" has more than two buttons; the rest are dropped");
    alert.buttons.resize(2);
  }
  queue_.push_back(std::move(alert));
  if (queue_.size() == 1 && !answering_) traceOpen();
}

bool DesktopAlerts::answer(int button) {
  if (queue_.empty()) {
    logWarn("no alert is open to answer");
    return false;
  }
  if (button < 0 || button >= static_cast<int>(queue_.front().buttons.size())) {
    logWarn("the open alert has no button " + std::to_string(button));
    return false;
  }
  // Taken off the queue before the callback runs, so the callback can call show() and current() no
  // longer returns this alert.
  Alert done = std::move(queue_.front());
  queue_.pop_front();
  // While this is set show() only queues, so an alert shown by the callback is traced once, by the
  // check below.
  answering_ = true;
  if (done.onAnswer) done.onAnswer(button);
  answering_ = false;
  if (!queue_.empty()) traceOpen();
  return true;
}

void DesktopAlerts::traceOpen() {
  // Advances even without a trace, since serial() must also tell the view about a new alert.
  ++serial_;
  if (!trace_ || !trace_->enabled()) return;
  const Alert& a = queue_.front();
  trace_->emit("alert", TraceFields{{"title", a.title}, {"message", a.message}, {"buttons", a.buttons}});
}

}  // namespace engine
