#pragma once
// What a soak session must leave behind, judged from the stored preferences before and
// after the session and the session's trace (the JSON lines simulate prints). Pure
// functions of their inputs, so that their own tests can feed them made-up traces.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/PreferenceStore.h"

namespace vx::soak {

using Json = nlohmann::ordered_json;
using Prefs = std::map<std::string, engine::PrefValue, std::less<>>;

// One day of the daily calendar: gems, or a character.
struct DailyDay {
  int gems = 0;
  bool character = false;
};

// The economy the checks hold the game to.
struct Rules {
  struct Item {
    int cost = 0;
    int count = 0;  // items of the kind; ownership of an index past them is never earned
  };
  // By the store's preference key ("Char", "Trail", "Background").
  std::map<std::string, Item, std::less<>> items;
  std::vector<std::vector<DailyDay>> calendar;  // weeks of seven days
  int levelCount = 0;
  // Gems a watched rewarded video (or the desktop's stand-in for one) pays.
  std::vector<int> rewardedGrants;
  int gemLevelGrant = 1;
  // Defaults stored while the runtime is built, before simulate attaches its trace: such a
  // key may appear with this value and no traced write.
  std::map<std::string, engine::PrefValue, std::less<>> startupDefaults;
  // Keys written once more as the runtime ends, after simulate has closed its trace (the
  // clock's anchor): such a key may hold another value than its last traced write.
  std::set<std::string, std::less<>> writtenAtEnd;
  std::vector<std::string> languages;  // the languages the settings can store
};

// The store, the daily calendar and the grants as the shipped menu and play scene set
// them up (StorePanel.cpp, RewardPanels.cpp, FreeGemManager.cpp, GameplayUI.cpp).
Rules shippedRules(int levelCount, int characters, int trails, int backgrounds);

struct SessionFacts {
  double localStart = 0;  // the local clock at t = 0, seconds since the epoch
  bool mobile = false;
};

struct CheckResult {
  int checks = 0;
  std::vector<std::string> violations;
  // What the session did to the economy, as the checks saw it.
  int purchases = 0, dailyClaims = 0, rewardedGrants = 0, gemLevelGrants = 0;
  bool ok() const { return violations.empty(); }
};

// Every invariant of one session. `trace` holds the session's lines in order.
CheckResult checkSession(const Prefs& before, const Prefs& after, const std::vector<Json>& trace,
                         const SessionFacts& facts, const Rules& rules);

// A progress list as the game writes it: positive whole numbers, each followed by ";",
// none twice. `why` says what is wrong when it is not.
bool wellFormedList(std::string_view text, std::string* why = nullptr);
// The entries the game reads from a list, also a damaged one: each piece before a ";",
// trimmed of blanks, with an optional "+", that is a whole number in the int range.
std::vector<int> readableEntries(std::string_view text);

// A trace's "value" as the preference it was (a NaN float is printed as null).
std::optional<engine::PrefValue> prefValueOf(const Json& value);
std::string describe(const engine::PrefValue& value);
// Equal values; two NaN floats are equal here.
bool sameValue(const engine::PrefValue& a, const engine::PrefValue& b);

}  // namespace vx::soak
