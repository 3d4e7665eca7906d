#pragma once
// The JSON-lines form of trace events that simulate prints: {"t":..,"event":..,...}.
// Numbers are rounded so that float noise never reaches the output.

#include <functional>
#include <iosfwd>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
class SceneManager;
}

namespace app {

class TraceWriter {
 public:
  TraceWriter(std::ostream& out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}
  void write(std::string_view event, const engine::TraceFields& fields);
  void log(engine::LogLevel level, std::string_view text);

 private:
  std::ostream& out_;
  std::function<double()> clock_;
};

// Rounds to `digits` decimals, and -0 to 0.
double rounded(double v, int digits);

// Every object of the loaded scenes, children right after their parent.
engine::TraceFields dumpObjects(const engine::SceneManager& scenes);

}  // namespace app
