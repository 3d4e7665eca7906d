#pragma once
// The desktop program: the game in a real window, and off-screen screenshots.

#include <iosfwd>

#include "app/Options.h"

namespace app {

int runWindow(const CommonOptions& common, std::ostream& err);
int runScreenshot(const CommonOptions& common, const ScreenshotOptions& options, std::ostream& err);

}  // namespace app
