#pragma once
// VX_ASSERT(condition, message): an invariant that must hold, in every build type. A broken
// one goes to the assertion handler: by default it logs one error line naming the file,
// the line and the condition, then aborts, so wiring that should never be missing fails
// loudly instead of turning into a silent skip. A test may install a handler that throws.
// Not for bad content (level files, prefs, answers from a server): check those and log.

#include <string_view>

namespace engine {

using AssertHandler = void (*)(std::string_view condition, std::string_view message, const char* file, int line);

// Returns the previous handler; null puts back the default (log, then abort).
AssertHandler setAssertHandler(AssertHandler handler);

[[noreturn]] void assertFailed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace engine

#define VX_ASSERT(condition, message)                                                  \
  do {                                                                                 \
    if (!(condition)) ::engine::assertFailed(#condition, message, __FILE__, __LINE__); \
  } while (false)
