#include "app/LevelsCheck.h"

#include <ostream>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/Gameplay/LevelCheck.h"
#include "game/Gameplay/LevelFile.h"

namespace app {

namespace fs = std::filesystem;

int runLevelsCheck(const CommonOptions& common, std::ostream& out, std::ostream& err) {
  std::optional<std::string> text;
  std::string name;
  // The reason goes into this tool's own one-line message below.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  if (common.levelsFile) {
    name = common.levelsFile->string();
    text = engine::readFile(*common.levelsFile);
  } else {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    engine::ResourceStore resources(engine::ResourceStore::locateRoot(ec ? fs::current_path() : exe.parent_path()));
    name = "LevelsData";
    text = resources.loadText("LevelsData");
  }
  if (!text) {
    err << "vantorix: cannot read the level file " << name << '\n';
    return 1;
  }
  std::vector<game::LevelFault> faults = game::checkLevelFile(*text);
  for (const game::LevelFault& f : faults) out << name << ": " << f.describe() << '\n';
  if (faults.empty()) {
    game::LevelFile file = game::LevelFile::fromText(*text);
    out << name << ": " << file.levelCount() << " levels, no faults\n";
    return 0;
  }
  return 1;
}

}  // namespace app
