#pragma once
// Structured events of a run (state changes, sounds, analytics, prefs, scene loads, log
// lines). Headless tools print them as JSON lines; the window ignores them. Nothing is
// built when no listener is set, so callers test enabled() before composing fields.

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using TraceFields = nlohmann::ordered_json;

class Trace {
 public:
  using Listener = std::function<void(std::string_view event, const TraceFields& fields)>;

  void setListener(Listener l) { listener_ = std::move(l); }
  bool enabled() const { return static_cast<bool>(listener_); }
  void emit(std::string_view event, const TraceFields& fields = TraceFields::object()) const {
    if (listener_) listener_(event, fields);
  }

 private:
  Listener listener_;
};

}  // namespace engine
