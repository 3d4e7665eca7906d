#pragma once
// What a run (simulate, screenshot, the window) reads before anything starts: its input
// script and the level it opens. Checked first, so a bad one prints one line and nothing
// is half started.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/LevelsCheck.h"
#include "app/Options.h"

namespace app {

// The level a scene and mode use: none in Endless, one to play in the play scene, the
// menu's lists otherwise.
LevelUse levelUseOf(const std::string& scene, const std::string& mode);

// The script's inputs (none without a script), or none after one line on `err` (exit 1).
std::optional<std::vector<ScriptedInput>> readRunInputs(const CommonOptions& common,
                                                        const std::optional<std::filesystem::path>& script, int fps,
                                                        int level, LevelUse use, std::ostream& err);

}  // namespace app
