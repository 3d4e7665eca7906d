#pragma once
// The game's log. One process-wide sink, like SDL_Log: loaders deep in the code must be
// able to report bad content without a context to hand. The sink is replaced by the app
// (file + stderr) and by tools and tests (capture).

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warn, Error };

const char* logLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink and returns the previous one. The default sink writes warnings and
// errors to stderr.
LogSink setLogSink(LogSink sink);

void log(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { log(LogLevel::Info, text); }
inline void logWarn(std::string_view text) { log(LogLevel::Warn, text); }
inline void logError(std::string_view text) { log(LogLevel::Error, text); }

// Replaces the sink for the lifetime of the object; for tests and tools.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink sink) : previous_(setLogSink(std::move(sink))) {}
  ~ScopedLogSink() { setLogSink(std::move(previous_)); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  LogSink previous_;
};

}  // namespace engine
