#pragma once
// Scripted input, as JSON lines: taps, drags, keys, clicks on named UI elements and alert
// answers at given times. simulate and the window's --input share it.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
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

// A script line is some 40 bytes, so 4 MiB holds about 100 000 lines: a tap every frame
// for half an hour. Anything longer is not a script someone wrote or recorded.
inline constexpr std::size_t kMaxInputScriptBytes = 4u << 20;
// Drags expand to one move per frame (up to 60 s at up to 1000 fps), so the expanded list
// has a cap of its own: a few megabytes of drags must not become gigabytes of moves.
inline constexpr std::size_t kMaxScriptedInputs = 1u << 20;

// A line that cannot be used, and why.
struct InputProblem {
  int line = 0;
  std::string why;
};

struct ParsedInputScript {
  std::vector<ScriptedInput> inputs;  // the usable lines' inputs, sorted by time
  std::vector<InputProblem> problems;
};

// Parses the script. Drags become a press, one move per frame at `fps`, and a release.
// Lines that cannot be used are listed in `problems`; parsing stops at kMaxScriptedInputs.
ParsedInputScript parseInputScript(std::string_view text, int fps);

// One line naming the script and each line that cannot be used, with the first reasons.
std::string describeProblems(const std::filesystem::path& file, const std::vector<InputProblem>& problems);

// Reads a script file of at most kMaxInputScriptBytes. None, after one line on `err`,
// when it cannot be read or any of its lines cannot be used: a script that does only part
// of what it says would make a run that looks fine and tests nothing.
std::optional<std::vector<ScriptedInput>> readInputScript(const std::filesystem::path& file, int fps,
                                                          std::ostream& err);

// Hands one input to the runtime's input router.
void deliverInput(GameRuntime& runtime, const ScriptedInput& input);

}  // namespace app
