#pragma once
// `vantorix levels check`: one line per fault of the level file, exit 1 when any. And the
// check every tool makes before it starts: that the level it was asked for can be used.

#include <iosfwd>
#include <optional>
#include <string>

#include "app/Options.h"

namespace app {

int runLevelsCheck(const CommonOptions& common, std::ostream& out, std::ostream& err);

// What a run does with its level: plays it (its record must read), opens the menu on its
// island (0, none played yet, or a level of the file), or nothing (an Endless run).
enum class LevelUse { Play, Menu, None };

// Why a run cannot start with this level file and level, as one line; none when it can.
// A level file named by --levels that cannot be read is always a reason.
std::optional<std::string> levelProblem(const CommonOptions& common, int level, LevelUse use);

// The text of the run's level file (--levels, else the shipped one), or none after setting
// `error` to one line naming it and why it cannot be read.
std::optional<std::string> levelFileText(const CommonOptions& common, std::string& error);

}  // namespace app
