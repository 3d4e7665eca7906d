/*
 * Sends log lines to one replaceable process-wide sink, which starts out as a stderr writer that
 * drops info lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

void stderrSink(LogLevel level, std::string_view text) {
  if (level == LogLevel::Info) return;
  std::fprintf(stderr, "vantorix: %s: %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
}

LogSink& currentSink() {
  // Built on first use, so logging from another file's static initialisation finds a ready sink.
  static LogSink sink = stderrSink;
  return sink;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(currentSink());
  // An empty std::function would throw when called, so it selects the default.
  currentSink() = sink ? std::move(sink) : LogSink(stderrSink);
  return previous;
}

void log(LogLevel level, std::string_view text) { currentSink()(level, text); }

}  // namespace engine
