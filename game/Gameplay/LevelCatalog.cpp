/*
 * Answers level questions for a given resource store: each query fetches the store's parsed level
 * file through file() and passes the question on to it, so nothing is held here.
 */
#include "game/Gameplay/LevelCatalog.h"

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/Gameplay/LevelFile.h"

namespace game::LevelCatalog {

const LevelFile& file(const engine::ResourceStore& resources) {
  return resources.parsed<LevelFile>("LevelsData", levelLimits::kMaxTextBytes, [](std::optional<std::string> text) {
    if (!text) engine::logError("no level file: every level reads as absent");
    // An absent text becomes an empty LevelFile, so count() then gives 0.
    return text ? LevelFile::fromText(std::move(*text)) : LevelFile();
  });
}

std::optional<LevelData> LoadLevelData(const engine::ResourceStore& resources, int levelNumber) {
  return file(resources).LoadLevelData(levelNumber);
}

bool exists(const engine::ResourceStore& resources, int level) { return file(resources).LevelExists(level); }

int count(const engine::ResourceStore& resources) { return file(resources).levelCount(); }

}  // namespace game::LevelCatalog
