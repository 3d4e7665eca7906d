/*
 * Keeps the gem-level list as JSON text in the preferences and parses it again in each call, so no
 * state is held between calls. Every read of the list goes through readList; the readers turn its
 * empty result into no entries, and OverrideGemLevel turns it into success without a write.
 * Changes are stored through the verified store, whose plain view supplies the text to edit.
 */
#include "game/Levels/GemLevelEntries.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/VerifiedPreferenceStore.h"

namespace game::GemLevelEntries {

namespace {

using Json = nlohmann::ordered_json;

// The stored list's entries; none for text that is not the list.
std::optional<Json> readList(const engine::PreferenceStore& prefs) {
  // An absent list returns before the parse, so that it causes no log line.
  if (!prefs.hasKey(LEVELS_WITH_GEMS)) return std::nullopt;
  // With exceptions switched off by the last argument, bad text gives a discarded value, which the
  // next test catches.
  Json j = Json::parse(prefs.getString(LEVELS_WITH_GEMS, ""), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("data") || !j["data"].is_array()) {
    engine::logWarn("the stored gem-level list is not readable; no gem levels");
    return std::nullopt;
  }
  return j;
}

}  // namespace

bool GemsAreEnabled(const engine::PreferenceStore& prefs) { return prefs.hasKey(GEMS_ENABLED); }

std::optional<Entry> GetLevelWithGem(const engine::PreferenceStore& prefs, int levelId) {
  if (!GemsAreEnabled(prefs)) return std::nullopt;
  std::optional<Json> list = readList(prefs);
  if (!list) return std::nullopt;
  for (const Json& e : (*list)["data"]) {
    if (!e.is_object() || !e.contains("levelId") || !e["levelId"].is_number_integer()) continue;
    if (e["levelId"].get<int>() != levelId) continue;
    // A missing or non-boolean gemCollected counts as not taken. The first entry with the index
    // decides the result, even if a later one repeats it.
    bool taken = e.contains("gemCollected") && e["gemCollected"].is_boolean() && e["gemCollected"].get<bool>();
    return Entry{levelId, taken};
  }
  return std::nullopt;
}

// Unlike GetLevelWithGem, this does not ask whether gem levels are on.
std::vector<Entry> ReadAll(const engine::PreferenceStore& prefs) {
  std::vector<Entry> out;
  std::optional<Json> list = readList(prefs);
  if (!list) return out;
  for (const Json& e : (*list)["data"]) {
    if (!e.is_object() || !e.contains("levelId") || !e["levelId"].is_number_integer()) continue;
    bool taken = e.contains("gemCollected") && e["gemCollected"].is_boolean() && e["gemCollected"].get<bool>();
    out.push_back(Entry{e["levelId"].get<int>(), taken});
  }
  return out;
}

std::string Serialize(const std::vector<Entry>& entries) {
  Json data = Json::array();
  // The ordered JSON type keeps insertion order, so levelId is written before gemCollected.
  for (const Entry& e : entries) data.push_back(Json{{"levelId", e.levelId}, {"gemCollected", e.gemCollected}});
  return Json{{"data", std::move(data)}}.dump();
}

bool OverrideGemLevel(engine::VerifiedPreferenceStore& store, int levelId) {
  std::optional<Json> list = readList(store.plain());
  if (!list) return true;
  for (Json& e : (*list)["data"])
    if (e.is_object() && e.contains("levelId") && e["levelId"].is_number_integer() &&
        e["levelId"].get<int>() == levelId)
      e["gemCollected"] = true;
  // The parsed document is edited in place, so its other members survive. It is stored even when
  // no entry matched.
  return store.setString(LEVELS_WITH_GEMS, list->dump());
}

}  // namespace game::GemLevelEntries
