/*
 * Answers level questions from one level file held for the whole process: use() names the resource
 * store, and the first query after it loads the text.
 */
#include "game/Gameplay/Levels.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/Gameplay/LevelFile.h"

namespace game::Levels {

namespace {

struct Source {
  engine::ResourceStore* resources = nullptr;
  std::unique_ptr<LevelFile> file;
};

Source& source() {
  static Source s;
  return s;
}

}  // namespace

void use(engine::ResourceStore& resources) {
  source().resources = &resources;
  // The next query loads afresh from the new store; references handed out by file() earlier no
  // longer hold.
  source().file.reset();
}

const LevelFile& file() {
  Source& s = source();
  if (!s.file) {
    std::optional<std::string> text =
        s.resources ? s.resources->loadText("LevelsData", levelLimits::kMaxTextBytes) : std::nullopt;
    if (!text) engine::logError("no level file: every level reads as absent");
    // An empty file is kept too, so a failed load is not tried again until use() is called.
    s.file = std::make_unique<LevelFile>(text ? LevelFile::fromText(std::move(*text)) : LevelFile());
  }
  return *s.file;
}

std::optional<LevelData> LoadLevelData(int levelNumber) { return file().LoadLevelData(levelNumber); }

bool exists(int level) { return file().LevelExists(level); }

int count() { return file().levelCount(); }

}  // namespace game::Levels
