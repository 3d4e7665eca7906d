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

int GetGems(const engine::VerifiedPreferenceStore& store);
// Adds `amount` (negative to spend), stores the result and raises `changed` with the
// balance read back, when it has listeners. False (and nothing raised) when the write
// did not commit.
bool AddGems(engine::VerifiedPreferenceStore& store, int amount, engine::Event<int>& changed);

// For a change that must hold together with other keys: inside the caller's transaction,
// writes the new balance only; once the transaction committed, Announce raises `changed`.
bool StageGems(engine::VerifiedPreferenceStore& store, int amount);
void Announce(const engine::VerifiedPreferenceStore& store, engine::Event<int>& changed);

// The saturated sum, for the above and its tests.
int saturatedBalance(int balance, int amount);

}  // namespace game::GemWallet
