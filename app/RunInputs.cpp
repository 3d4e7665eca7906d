/*
 * Picks how a run uses its level, then reads its input script and checks that level before the
 * caller builds anything.
 */
#include "app/RunInputs.h"

#include <ostream>

namespace app {

LevelUse levelUseOf(const std::string& scene, const std::string& mode) {
  // Tested before the scene, so an Endless run in GameScene needs no level record.
  if (mode == "endless") return LevelUse::None;
  return scene == "GameScene" ? LevelUse::Play : LevelUse::Menu;
}

std::optional<std::vector<ScriptedInput>> readRunInputs(const CommonOptions& common,
                                                        const std::optional<std::filesystem::path>& script, int fps,
                                                        int level, LevelUse use, std::ostream& err) {
  std::vector<ScriptedInput> inputs;
  if (script) {
    // The script comes first: when both it and the level are bad, only the script's error is
    // printed.
    auto read = readInputScript(*script, fps, err);
    if (!read) return std::nullopt;
    inputs = std::move(*read);
  }
  if (std::optional<std::string> problem = levelProblem(common, level, use)) {
    err << "vantorix: " << *problem << '\n';
    return std::nullopt;
  }
  return inputs;
}

}  // namespace app
