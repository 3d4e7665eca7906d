// Hostile bytes as stored preference values: the progress lists (read and appended to),
// the stored local times and the gem-level list must neither crash nor hang, and what they
// hand back must stay sane.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"
#include "game/Economy/LocalDateText.h"
#include "game/Gameplay/ProgressRecords.h"
#include "game/Levels/GemLevelEntries.h"

namespace {

// One in-memory store for the whole run: opening SQLite per input would drown the fuzzer.
engine::PreferenceStore& store() {
  static engine::PreferenceStore prefs{std::filesystem::path()};
  return prefs;
}

engine::VerifiedPreferenceStore& verified() {
  static engine::VerifiedPreferenceStore v{store(), std::vector<unsigned char>(32, 7)};
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  engine::PreferenceStore& prefs = store();
  namespace pr = game::ProgressRecords;

  prefs.setString(pr::LEVEL_SOLVED, text);
  for (int level : {0, 1, 7, 25, -1, 2147483647}) (void)pr::IsListed(prefs, pr::LEVEL_SOLVED, level);
  pr::CheckAndSaveLevel(prefs, pr::LEVEL_SOLVED, 3);
  // Whatever was there, the level just saved is now listed and the highest is at least 1.
  if (!pr::IsListed(prefs, pr::LEVEL_SOLVED, 3) || prefs.getInt(pr::MAX_LEVEL_SOLVED) < 1) __builtin_trap();

  if (std::optional<double> t = game::LocalDateText::parse(text)) {
    if (!std::isfinite(*t)) __builtin_trap();
    (void)game::LocalDateText::format(*t);
    (void)game::LocalDateText::span(*t);
  }

  prefs.setInt(game::GemLevelEntries::GEMS_ENABLED, 1);
  prefs.setString(game::GemLevelEntries::LEVELS_WITH_GEMS, text);
  for (int level : {0, 6, 24, -1}) (void)game::GemLevelEntries::GetLevelWithGem(prefs, level);
  game::GemLevelEntries::OverrideGemLevel(verified(), 6);
  if (auto e = game::GemLevelEntries::GetLevelWithGem(prefs, 6); e && !e->gemCollected) __builtin_trap();
  return 0;
}
