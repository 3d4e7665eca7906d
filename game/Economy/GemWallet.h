#pragma once
// The gem wallet: one integer balance under "GEMS", written through the verified store
// and read back plain. A missing key reads as 0. Sums saturate at the int range and a
// debt is never stored (a spend larger than the balance leaves 0), so no sum can wrap
// round into a huge or negative balance. GameManager::AddGems/GetGems delegate here.

#include "engine/core/Event.h"

namespace engine {
class VerifiedPreferenceStore;
}

namespace game::GemWallet {

// The store the static wallet operations use (nullptr to forget it; the balance then
// reads 0 and adds are dropped with a log line). Must outlive its use.
void use(engine::VerifiedPreferenceStore* store);

int GetGems();
// Adds `amount` (negative to spend), stores the result and raises `changed` with the
// balance read back, when it has listeners.
void AddGems(int amount, engine::Event<int>& changed);

// The saturated sum, for the above and its tests.
int saturatedBalance(int balance, int amount);

}  // namespace game::GemWallet
