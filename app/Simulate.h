#pragma once
// `vantorix simulate`: runs the game headless with a fixed frame time and prints one JSON
// object per line. The same arguments and input give the same bytes on every run.

#include <iosfwd>

#include "app/Options.h"

namespace app {

// Returns the process exit code: 0, or 1 after one line on `err` when the input script or
// the level cannot be used.
int runSimulate(const CommonOptions& common, const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
