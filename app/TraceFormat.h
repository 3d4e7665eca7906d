#pragma once
// The JSON-lines form of trace events that simulate prints: {"t":..,"event":..,...}.
// Numbers are rounded so that float noise never reaches the output.

#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
class SceneManager;
}

namespace app {

// Lines are written only on the thread that made the writer, which also owns the clock.
// Workers (the GIF upload, the connectivity probe) log too: their lines wait and go out,
// in order, just before that thread's next line.
class TraceWriter {
 public:
  TraceWriter(std::ostream& out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}
  void write(std::string_view event, const engine::TraceFields& fields);
  void log(engine::LogLevel level, std::string_view text);

 private:
  void writeLine(std::string_view event, const engine::TraceFields& fields);

  std::ostream& out_;
  std::function<double()> clock_;
  const std::thread::id owner_ = std::this_thread::get_id();
  std::mutex waitingMutex_;
  std::vector<std::pair<std::string, engine::TraceFields>> waiting_;
};

// Rounds to `digits` decimals, and -0 to 0.
double rounded(double v, int digits);

// Every object of the loaded scenes, children right after their parent.
engine::TraceFields dumpObjects(const engine::SceneManager& scenes);

}  // namespace app
