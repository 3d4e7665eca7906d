/*
 * Keeps leaderboards and achievements as entries in the verified preference store, with no copy in
 * memory: each submit, unlock or listing goes to the store under keys built from the declared ids.
 * The catalog decides which ids are accepted and in what order they are listed. Sign-in is a
 * separate pair of flags, set by initialize() and settled by input(), and scores and unlocks don't
 * depend on it.
 */
#include "engine/gameservices/LocalGameServices.h"

#include <algorithm>

#include "engine/clock/LocalClock.h"
#include "engine/clock/LocalDate.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/VerifiedPreferenceStore.h"

namespace engine {

LocalGameServices::LocalGameServices(VerifiedPreferenceStore& prefs, const LocalClock& clock,
                                     GameServicesCatalog catalog, Trace* trace)
    : prefs_(prefs), clock_(clock), catalog_(std::move(catalog)), trace_(trace) {}

std::string LocalGameServices::achievementKey(std::string_view id) { return "ACHIEVEMENT_" + std::string(id); }
std::string LocalGameServices::scoreKey(std::string_view leaderboard) {
  return "LEADERBOARD_" + std::string(leaderboard);
}
std::string LocalGameServices::scoreDateKey(std::string_view leaderboard) { return scoreKey(leaderboard) + "_DATE"; }

void LocalGameServices::initialize() {
  // Calling this again before input() runs still leads to a single callback.
  if (!initialized_) pending_ = true;
}

void LocalGameServices::input() {
  if (!pending_) return;
  // Both flags change before the callback runs, so it already sees isInitialized() as true, and an
  // initialize() made from inside it does nothing.
  pending_ = false;
  initialized_ = true;
  deliverInit(true);
}

bool LocalGameServices::declared(const std::vector<std::string>& ids, std::string_view id, const char* what) const {
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
  logWarn(std::string("game services: no ") + what + " \"" + std::string(id) + "\" is declared; ignored");
  return false;
}

void LocalGameServices::unlockAchievement(std::string_view id) {
  if (!declared(catalog_.achievements, id, "achievement")) return;
  const std::string key = achievementKey(id);
  // The key's presence alone marks the unlock, so returning here also preserves the first date.
  if (prefs_.hasKey(key)) return;
  // A store that cannot reach its file still keeps the unlock for this run (and saves it
  // once it can); only an unlock that is not kept at all is not one.
  if (!prefs_.setString(key, formatLocalDate(clock_.now())) && !prefs_.hasKey(key)) {
    logWarn("game services: the achievement \"" + std::string(id) + "\" could not be stored");
    return;
  }
  if (trace_ && trace_->enabled()) trace_->emit("achievement", TraceFields{{"id", std::string(id)}});
}

void LocalGameServices::submitScore(std::string_view leaderboard, int score) {
  // An undeclared id is logged even when the score is 0 or less; a declared one with such a score
  // is dropped silently.
  if (!declared(catalog_.leaderboards, leaderboard, "leaderboard") || score <= 0) return;
  const std::string key = scoreKey(leaderboard);
  // The best and the date it was reached: an equal score keeps the first date.
  if (prefs_.hasKey(key) && prefs_.getInt(key) >= score) return;
  const std::string date = formatLocalDate(clock_.now());
  // Score and date are written in one transaction so that they belong together. If the score can't
  // be set, the date isn't tried and the lambda returns false.
  if (!prefs_.transaction(
          [&] { return prefs_.setInt(key, score) && prefs_.setString(scoreDateKey(leaderboard), date); }))
    logWarn("game services: the score " + std::to_string(score) + " of \"" + std::string(leaderboard) +
            "\" could not be stored");
}

std::vector<LeaderboardEntry> LocalGameServices::leaderboards() const {
  std::vector<LeaderboardEntry> out;
  for (const std::string& id : catalog_.leaderboards) {
    // Starts as "no score yet", so a declared board without a usable score is still listed.
    LeaderboardEntry e{id, std::nullopt, {}};
    const std::string key = scoreKey(id);
    if (prefs_.hasKey(key)) {
      int best = prefs_.getInt(key);
      // An edited value that ranks nothing reads as no score.
      if (best > 0) {
        e.best = best;
        e.date = prefs_.getString(scoreDateKey(id));
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<AchievementEntry> LocalGameServices::achievements() const {
  std::vector<AchievementEntry> out;
  for (const std::string& id : catalog_.achievements) {
    const std::string key = achievementKey(id);
    // Judged by the key, not by its text: an entry with an empty date still counts as unlocked.
    const bool unlocked = prefs_.hasKey(key);
    out.push_back({id, unlocked, unlocked ? prefs_.getString(key) : std::string()});
  }
  return out;
}

}  // namespace engine
