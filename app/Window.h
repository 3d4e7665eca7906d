#pragma once
// The desktop program: the game in a real window, and off-screen screenshots.

#include <iosfwd>

#include "app/Options.h"

namespace app {

// The game in its window. In the browser page it returns at once, once the data folder is
// being brought back, and the frames run from the browser's loop.
int runWindow(const CommonOptions& common, std::ostream& out, std::ostream& err);
int runScreenshot(const CommonOptions& common, const ScreenshotOptions& options, std::ostream& err);

}  // namespace app
