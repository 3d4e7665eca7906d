/*
 * Keeps lists of level numbers as preference text such as "3;12;", each number closed by a
 * semicolon. Each question parses the stored text afresh through entries(), so a change to the
 * store shows at once. CheckAndSaveLevel adds a number once and, for the solved list, also stores
 * the highest entry, with both writes inside one transaction.
 */
#include "game/Gameplay/ProgressRecords.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace game::ProgressRecords {

namespace {

std::optional<int> readEntry(std::string_view piece) {
  std::size_t first = piece.find_first_not_of(" \t");
  std::size_t last = piece.find_last_not_of(" \t");
  // Refuses blank pieces, such as the empty one in "3;;4;", and so leaves at least one character
  // for front() below.
  if (first == std::string_view::npos) return std::nullopt;
  piece = piece.substr(first, last - first + 1);
  // from_chars takes a minus sign but no plus, so "+7" needs this to read as 7.
  if (piece.front() == '+') piece.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // Refuses overflow and leftovers: "12a" parses as 12 but stops before the end of the piece.
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// The entries of a list text: every piece but the last, which follows the final ";".
std::vector<int> entries(std::string_view key, std::string_view text) {
  std::vector<int> out;
  int bad = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(';', start)) != std::string_view::npos; start = end + 1) {
    if (auto n = readEntry(text.substr(start, end - start)))
      out.push_back(*n);
    else
      ++bad;
  }
  // The menu asks about every level of every island: one line per damaged text, not per
  // question. Only the last text warned of per list is kept.
  static std::map<std::string, std::string, std::less<>> warned;
  if (bad > 0) {
    auto it = warned.find(key);
    if (it == warned.end() || it->second != text) {
      warned[std::string(key)] = std::string(text);
      engine::logWarn("progress \"" + std::string(key) + "\": " + std::to_string(bad) +
                      " piece(s) that are not level numbers skipped");
    }
  }
  return out;
}

bool listed(const std::vector<int>& list, int n) {
  for (int e : list)
    if (e == n) return true;
  return false;
}

}  // namespace

bool CheckAndSaveLevel(engine::PreferenceStore& prefs, std::string_view key, int levelLoaded) {
  const bool stored = prefs.transaction([&] {
    std::string text = prefs.getString(key);
    // A number already listed is not added again, so repeating a level leaves the text as it is.
    if (!listed(entries(key, text), levelLoaded)) {
      // Never glue a number onto an entry that lost its ";" ("3" + "1;" would read as 31).
      if (!text.empty() && text.back() != ';') {
        engine::logWarn("progress \"" + std::string(key) + "\" did not end with \";\"; closed it");
        // With level 4, "3;1" becomes "3;1;4;", so the unclosed 1 counts as an entry from now on.
        text += ';';
      }
      if (!prefs.setString(key, text + std::to_string(levelLoaded) + ";")) return false;
    }
    if (key != LEVEL_SOLVED) return true;
    // Worked out from the text as now stored, also when the level was already listed. It starts at
    // 1, so a list with nothing higher still stores 1, while "3;7;" stores 7.
    int highest = 1;
    for (int e : entries(key, prefs.getString(key)))
      if (e > highest) highest = e;
    return prefs.setInt(MAX_LEVEL_SOLVED, highest);
  });
  if (!stored)
    engine::logError("progress \"" + std::string(key) + "\" for level " + std::to_string(levelLoaded) +
                     " could not be stored");
  return stored;
}

bool IsListed(const engine::PreferenceStore& prefs, std::string_view key, int levelNumber) {
  return listed(entries(key, prefs.getString(key)), levelNumber);
}

std::vector<int> Entries(const engine::PreferenceStore& prefs, std::string_view key) {
  return entries(key, prefs.getString(key));
}

bool IsTheLevelSolved(const engine::PreferenceStore& p, int n) { return IsListed(p, LEVEL_SOLVED, n); }
bool IsTheLevelHasStar(const engine::PreferenceStore& p, int n) { return IsListed(p, LEVEL_HAS_STAR, n); }
bool LevelStarCollected(const engine::PreferenceStore& p, int n) { return IsListed(p, LEVEL_STAR_COLLECTED, n); }
bool BulletTimeStar(const engine::PreferenceStore& p, int n) { return IsListed(p, LEVEL_STAR_BY_BULLETTIME, n); }

}  // namespace game::ProgressRecords
