#pragma once
// Collects the log lines written while it lives: every line as "level: text", and the
// texts of the warnings and of the errors on their own.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class LogCapture {
 public:
  std::vector<std::string> lines;  // every level, "warn: text"
  std::vector<std::string> warnings, errors;

  // Lines that contain every one of `parts`.
  int count(std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const std::string& line : lines) {
      bool all = true;
      for (std::string_view p : parts) all = all && line.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }

 private:
  // Declared last: it stops writing into the lists before they go.
  ScopedLogSink sink_{[this](LogLevel level, std::string_view text) {
    lines.push_back(std::string(logLevelName(level)) + ": " + std::string(text));
    if (level == LogLevel::Warn) warnings.emplace_back(text);
    if (level == LogLevel::Error) errors.emplace_back(text);
  }};
};

}  // namespace engine::testing
