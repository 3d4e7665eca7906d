#pragma once
// The level file of a run: the text asset "LevelsData" of the run's resource store, loaded
// and split on first use and kept with that store (a new runtime starts a fresh one).

#include <optional>

#include "game/common/LevelData.h"

namespace engine {
class ResourceStore;
}

namespace game {

class LevelFile;

namespace LevelCatalog {

// The level file, loaded on first use; empty when it cannot be read.
const LevelFile& file(const engine::ResourceStore& resources);
// A fresh record of the level with this number, or none.
std::optional<LevelData> LoadLevelData(const engine::ResourceStore& resources, int levelNumber);
// True for 1 to N, N the number of records (pieces minus one).
bool exists(const engine::ResourceStore& resources, int level);
int count(const engine::ResourceStore& resources);

}  // namespace LevelCatalog
}  // namespace game
