#pragma once
// Collects log lines for the duration of a test.

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::testing {

class LogCapture {
 public:
  LogCapture()
      : sink_([this](engine::LogLevel level, std::string_view text) {
          lines.push_back(std::string(engine::logLevelName(level)) + ": " + std::string(text));
        }) {}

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

  std::vector<std::string> lines;

 private:
  engine::ScopedLogSink sink_;
};

}  // namespace game::testing
