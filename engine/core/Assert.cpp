#include "engine/core/Assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

AssertHandler handler_ = nullptr;

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
  AssertHandler previous = handler_;
  handler_ = handler;
  return previous;
}

void assertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
  if (handler_) handler_(condition, message, file, line);
  // A handler that returns must still not let the caller run on.
  logError(std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + std::string(condition) + ": " +
           std::string(message));
  std::abort();
}

}  // namespace engine
