#pragma once
// `vantorix levels check`: one line per fault of the level file, exit 1 when any.

#include <iosfwd>

#include "app/Options.h"

namespace app {

int runLevelsCheck(const CommonOptions& common, std::ostream& out, std::ostream& err);

}  // namespace app
