/*
 * Checks that a broken invariant reaches the installed handler with its condition and message, and
 * that the default handler ends the program.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Assert.h"

namespace {

// A type of its own, so the catch below cannot take some other runtime_error for the handler's.
struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void throwingHandler(std::string_view condition, std::string_view message, const char*, int) {
  throw Broken(std::string(condition) + " | " + std::string(message));
}

}  // namespace

TEST(Assert, HoldingInvariantPassesAndBrokenOneReachesTheHandler) {
  // The handler is shared by the whole program, so the previous one is put back at the end.
  engine::AssertHandler previous = engine::setAssertHandler(throwingHandler);
  int wired = 1;
  EXPECT_NO_THROW(VX_ASSERT(wired == 1, "never"));
  try {
    VX_ASSERT(wired == 2, "the runtime wires every service");
    ADD_FAILURE() << "a broken invariant went on";
  } catch (const Broken& e) {
    EXPECT_STREQ(e.what(), "wired == 2 | the runtime wires every service");
  }
  engine::setAssertHandler(previous);
}

TEST(AssertDeathTest, DefaultHandlerStopsTheProgram) {
  // The statement runs in a child process, whose error output must match the text.
  EXPECT_DEATH(VX_ASSERT(false, "wiring missing"), "assertion failed: false: wiring missing");
}
