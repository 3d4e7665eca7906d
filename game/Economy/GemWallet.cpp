/*
 * Keeps the gem balance within 0..INT_MAX on both reading and writing. AddGems is StageGems
 * followed by Announce; a caller with its own transaction makes the two calls itself, announcing
 * after the commit.
 */
#include "game/Economy/GemWallet.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/VerifiedPreferenceStore.h"

namespace game::GemWallet {

namespace {

constexpr const char* kKey = "GEMS";

}  // namespace

// The sum is formed in 64 bits and then clamped: 5 with -8 gives 0, and INT_MAX with 2 stays
// INT_MAX.
int saturatedBalance(int balance, int amount) {
  long long sum = static_cast<long long>(std::max(balance, 0)) + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

int GetGems(const engine::VerifiedPreferenceStore& store) {
  if (!store.hasKey(kKey)) return 0;
  int stored = store.getInt(kKey, 0);
  if (stored < 0) {
    engine::logWarn("stored gem balance " + std::to_string(stored) + " is negative; read as 0");
    return 0;
  }
  return stored;
}

bool StageGems(engine::VerifiedPreferenceStore& store, int amount) {
  // A negative stored balance counts as 0 here, so adding 2 to a stored -5 writes 2.
  if (store.setInt(kKey, saturatedBalance(GetGems(store), amount))) return true;
  engine::logError("the gem balance could not be stored; " + std::to_string(amount) + " gems not added");
  return false;
}

void Announce(const engine::VerifiedPreferenceStore& store, engine::Event<int>& changed) {
  if (changed.listenerCount() > 0) changed.raise(GetGems(store));
}

bool AddGems(engine::VerifiedPreferenceStore& store, int amount, engine::Event<int>& changed) {
  if (!StageGems(store, amount)) return false;
  Announce(store, changed);
  return true;
}

}  // namespace game::GemWallet
