#pragma once
// Scripted input, as JSON lines: taps, drags, keys, clicks on named UI elements and alert
// answers at given times. simulate and the window's --input share it.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

class GameRuntime;

// One scripted input, resolved to pointer actions at times.
struct ScriptedInput {
  double t = 0;
  enum class Kind { Press, Move, Release, Key, Click, Alert } kind = Kind::Press;
  engine::Vec2 world;
  std::string text;
  int button = 0;
  int line = 0;
};

// Parses the script; malformed lines are reported with their number and skipped. Drags
// become a press, one move per frame at `fps`, and a release. Sorted by time.
std::vector<ScriptedInput> parseInputScript(std::istream& in, int fps);

// Reads a script file; none, after one line on `err`, when it cannot be read.
std::optional<std::vector<ScriptedInput>> readInputScript(const std::filesystem::path& file, int fps,
                                                          std::ostream& err);

// Hands one input to the runtime's input router.
void deliverInput(GameRuntime& runtime, const ScriptedInput& input);

}  // namespace app
