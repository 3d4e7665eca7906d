#pragma once
// What the player is told when the profile cannot be kept: a spend or a grant that did not
// reach the disk (so nothing changed), and, once at start-up, a profile that runs read-only,
// in memory only, or was repaired; and a second game started on the same profile. Each is a
// one-button native alert.

namespace engine {
struct Services;
}

namespace game {

enum class StorageNotice { SaveFailed, ReadOnly, InMemory, Repaired };

void TellStorage(engine::Services& services, StorageNotice notice);
// Another game holds the profile's folder: this one will leave once the player has read it.
void TellAnotherInstance(engine::Services& services);

}  // namespace game
