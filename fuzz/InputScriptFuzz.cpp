// Hostile bytes as an input script (simulate's --input, the window's --play-input): the
// parser must neither crash nor hang, and what it hands out must stay sane: inputs sorted
// by time, finite times and points, no more than the cap, every problem on a real line.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (int fps : {60, 1000}) {
    app::ParsedInputScript parsed = app::parseInputScript(text, fps);
    if (parsed.inputs.size() > app::kMaxScriptedInputs) __builtin_trap();
    double last = -1;
    for (const app::ScriptedInput& in : parsed.inputs) {
      if (!std::isfinite(in.t) || in.t < last || !std::isfinite(in.world.x) || !std::isfinite(in.world.y))
        __builtin_trap();
      last = in.t;
    }
    for (const app::InputProblem& p : parsed.problems)
      if (p.line < 1 || p.line > lines) __builtin_trap();
    (void)app::describeProblems("fuzz.jsonl", parsed.problems);
  }
  return 0;
}
