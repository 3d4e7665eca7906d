#pragma once
// `vantorix simulate`: runs the game headless with a fixed frame time and prints one JSON
// object per line. The same arguments and input give the same bytes on every run.

#include <functional>
#include <iosfwd>

#include "app/Options.h"

namespace app {

class GameRuntime;

// Returns the process exit code: 0, 1 after one line on `err` when the input script or the
// level cannot be used, 3 when another game holds the data folder. `atEnd`, when given, sees
// the runtime after the last frame, before it goes (tests read exact state).
int runSimulate(const CommonOptions& common, const SimulateOptions& options, std::ostream& out, std::ostream& err,
                const std::function<void(GameRuntime&)>& atEnd = {});

}  // namespace app
