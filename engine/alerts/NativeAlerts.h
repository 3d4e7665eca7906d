#pragma once
// Native alerts: a title, a message and one or two buttons; the answer is the index of the
// button pressed (0 the first). On the desktop an alert is a modal dialog the game draws
// over everything (the view reads current() and calls answer()); scripted runs answer it
// with an `alert` input line. Opening one traces
//   {"event":"alert","title":..,"message":..,"buttons":[..]}
// Alerts opened while one is showing wait their turn.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Trace;

struct Alert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // one or two labels
  std::function<void(int button)> onAnswer;
};

class NativeAlerts {
 public:
  virtual ~NativeAlerts() = default;
  // Buttons beyond two are dropped, none becomes a single "OK" (each with a log line).
  virtual void show(Alert alert) = 0;
};

// Never shows anything and never answers; for tests that do not look at alerts.
class NullAlerts final : public NativeAlerts {
 public:
  void show(Alert) override {}
};

class DesktopAlerts final : public NativeAlerts {
 public:
  explicit DesktopAlerts(Trace* trace = nullptr) : trace_(trace) {}

  void show(Alert alert) override;
  // The alert on screen, or null.
  const Alert* current() const { return queue_.empty() ? nullptr : &queue_.front(); }
  // Answers the alert on screen; false (and a log line) when none is open or the button
  // does not exist. The next queued alert opens after the callback has run.
  bool answer(int button);
  // Changes each time another alert comes on screen.
  uint64_t serial() const { return serial_; }

 private:
  void traceOpen();

  Trace* trace_;
  std::deque<Alert> queue_;
  bool answering_ = false;
  uint64_t serial_ = 0;  // an answer's callback may open the next alert
};

}  // namespace engine
