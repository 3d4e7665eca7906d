#pragma once
// Where the data folder's files outlive the program. On the desktop they are the disk's:
// a write the store acknowledged is there already. The browser page keeps its files in
// memory and copies the data folder into the browser's IndexedDB (WebDurableFolder.cpp):
// what it held is brought back before the game opens anything there, and every
// acknowledged write is copied out again.

#include <filesystem>
#include <functional>

namespace engine {

// Makes `folder` durable where the platform needs it and brings back what it held;
// `ready(true)` runs once that is done (at once on the desktop), `ready(false)` when the
// stored copy could not be read (one log line; the folder starts empty and this run's
// changes are not saved over the stored copy).
void openDurableFolder(const std::filesystem::path& folder, const std::function<void(bool restored)>& ready);

// Copies the folder's changes out where the platform needs it; called after each
// acknowledged write. Never waits: a copy that is already running is followed by one more.
void keepDurable();

// Hears, on the main thread, when the platform refused to keep the folder's changes twice
// running (the browser's storage full or blocked): what was written lives in memory only
// from then on. An empty function stops hearing. The desktop's acknowledged writes are on
// the disk already, so nothing calls it there.
void onDurableSaveRefused(const std::function<void()>& refused);

}  // namespace engine
