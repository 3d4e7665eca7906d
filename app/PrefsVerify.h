#pragma once
// `vantorix prefs verify --data-dir DIR`: checks the digest of every verified preference in
// DIR without changing anything there. Prints one line per key whose digest fails, then
// the keys stored without a digest apart, then a summary; exits 1 when any digest fails or
// the database cannot be read whole, 0 otherwise, and 2 without --data-dir.

#include <iosfwd>

#include "app/Options.h"

namespace app {

int runPrefsVerify(const CommonOptions& common, std::ostream& out, std::ostream& err);

}  // namespace app
