#pragma once
// `vantorix notifications [--data-dir DIR]`: the local notifications pending in DIR (the
// per-user data folder without it), one JSON line each in time order,
//   {"at":"YYYY-MM-DDTHH:MM:SS","category":..,"title":..,"body":..}
// Reads the preference database without taking the game's lock or changing anything. A
// missing folder, database or list, or one that cannot be read, is one line on the error
// stream and exit 1 (entries that could be read are still printed).

#include <iosfwd>

#include "app/Options.h"

namespace app {

int runNotifications(const CommonOptions& common, std::ostream& out, std::ostream& err);

}  // namespace app
