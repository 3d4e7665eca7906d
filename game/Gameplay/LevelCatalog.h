#pragma once
// The process's level file: the text resource "LevelsData", loaded and split once on first
// use and kept for the life of the process (a new runtime starts a fresh one).

#include <optional>

#include "game/common/LevelData.h"

namespace engine {
class ResourceStore;
}

namespace game {

class LevelFile;

namespace LevelCatalog {

// Where "LevelsData" comes from; forgets what was loaded before.
void use(engine::ResourceStore& resources);
// The level file, loaded on first use; empty when it cannot be read.
const LevelFile& file();
// A fresh record of the level with this number, or none.
std::optional<LevelData> LoadLevelData(int levelNumber);
// True for 1 to N, N the number of records (pieces minus one).
bool exists(int level);
int count();

}  // namespace LevelCatalog
}  // namespace game
