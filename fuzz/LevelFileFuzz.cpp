// Hostile bytes as a level file: splitting, lookups (first and later), the level check
// and a single record read must neither crash nor hang.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/Gameplay/LevelCheck.h"
#include "game/Gameplay/LevelFile.h"
#include "game/Gameplay/LevelRecordReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  game::LevelFile file = game::LevelFile::fromText(text);
  int count = file.levelCount();
  for (int level : {count, 1, 2, count, 0, -1}) {
    if (std::optional<game::LevelData> found = file.LoadLevelData(level)) {
      for (const game::ClockData& c : found->listClockData) {
        // What the game does with a record must stay sane for every record handed out.
        if (!engine::isFinite(c.rotation) || !engine::isFinite(game::createdScale(c.scale))) __builtin_trap();
        (void)game::isCountable(c.clockType);
      }
    }
  }

  for (const game::LevelFault& fault : game::checkLevelFile(text)) (void)fault.describe();

  game::LevelRecordReader reader;
  std::string padded = text;
  padded.append(game::LevelRecordReader::kPadding, '\0');
  (void)reader.read(std::string_view(padded).substr(0, size));
  return 0;
}
