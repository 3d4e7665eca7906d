#pragma once
// Collects log lines for the test's lifetime.

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

struct LogCapture {
  std::vector<std::string> warnings, errors;
  ScopedLogSink sink{[this](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warn) warnings.emplace_back(text);
    if (level == LogLevel::Error) errors.emplace_back(text);
  }};
};

}  // namespace engine::testing
