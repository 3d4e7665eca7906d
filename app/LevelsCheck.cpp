/*
 * Finds the level file of a run, reports its faults and decides whether a given level can be used.
 * Both public checks and the plain text read go through readLevelText, so they agree on which file
 * is meant and what it is called in messages. Reading comes first, parsing second: a file that
 * cannot be read ends the work with the reader's own error text.
 */
#include "app/LevelsCheck.h"

#include <ostream>

#include "app/GameRuntime.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/Gameplay/LevelCheck.h"
#include "game/Gameplay/LevelFile.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The name is what messages call the source; `read` carries either the text or the error that
// explains its absence.
struct LevelText {
  std::string name;
  engine::FileText read;
};

// The level file of the run: --levels, else the shipped LevelsData.
LevelText readLevelText(const CommonOptions& common) {
  // One size cap holds for both sources, so a file given by --levels meets the same limit as the
  // shipped one.
  const std::size_t cap = game::levelLimits::kMaxTextBytes;
  if (common.levelsFile) return {common.levelsFile->string(), engine::readFileCapped(*common.levelsFile, cap)};
  engine::ResourceStore resources(shippedResourceRoot());
  return {"LevelsData", resources.readText("LevelsData", cap)};
}

std::string howMany(int count) {
  if (count == 0) return "it has no levels";
  return "it has " + std::to_string(count) + (count == 1 ? " level" : " levels");
}

}  // namespace

int runLevelsCheck(const CommonOptions& common, std::ostream& out, std::ostream& err) {
  // The reasons go into this tool's own lines below.
  engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
  LevelText level = readLevelText(common);
  const std::string& name = level.name;
  if (!level.read.text) {
    err << "vantorix: cannot read the level file " << name << ": " << level.read.error << '\n';
    return 1;
  }
  const std::string& text = *level.read.text;
  // The raw text is checked before a LevelFile is built from it, so the level count below is
  // printed only for a file without faults.
  std::vector<game::LevelFault> faults = game::checkLevelFile(text);
  for (const game::LevelFault& f : faults) out << name << ": " << f.describe() << '\n';
  if (faults.empty()) {
    game::LevelFile file = game::LevelFile::fromText(text);
    out << name << ": " << file.levelCount() << " levels, no faults\n";
    return 0;
  }
  return 1;
}

std::optional<std::string> levelProblem(const CommonOptions& common, int level, LevelUse use) {
  // Endless runs and a menu with no level played need no level; a file the player named
  // must be usable all the same.
  const bool needsLevel = use == LevelUse::Play || (use == LevelUse::Menu && level != 0);
  if (!needsLevel && !common.levelsFile) return std::nullopt;
  LevelText source = readLevelText(common);
  if (!source.read.text) return "cannot read the level file " + source.name + ": " + source.read.error;
  // With level 0 in the menu or in an Endless run, a named file only has to be readable; its
  // records are not looked at here.
  if (!needsLevel) return std::nullopt;

  // The lookup's own error names the record at fault; it becomes part of the one line.
  std::string lookupError;
  // Installed before the file is parsed, so errors from parsing and from the lookup both reach it.
  // Only the first Error is kept, since the answer must fit one line.
  engine::ScopedLogSink capture([&](engine::LogLevel logLevel, std::string_view text) {
    if (logLevel == engine::LogLevel::Error && lookupError.empty()) lookupError = text;
  });
  game::LevelFile file = game::LevelFile::fromText(std::move(*source.read.text));
  const std::string number = std::to_string(level);
  if (!file.LevelExists(level))
    return "level " + number + " is not in the level file " + source.name + " (" + howMany(file.levelCount()) + ")";
  // The menu is content with a level that exists, while play also needs its record to load.
  if (use == LevelUse::Menu || file.LoadLevelData(level)) return std::nullopt;
  if (!lookupError.empty()) return "level " + number + " cannot be played: " + lookupError;
  return "level " + number + " cannot be played: no record of the level file " + source.name +
         " has \"levelNumber\":" + number;
}

std::optional<std::string> levelFileText(const CommonOptions& common, std::string& error) {
  LevelText source = readLevelText(common);
  // `error` is written only on failure; after a success it still holds whatever the caller had in
  // it.
  if (!source.read.text) error = "cannot read the level file " + source.name + ": " + source.read.error;
  return std::move(source.read.text);
}

}  // namespace app
