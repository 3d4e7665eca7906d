#include "engine/storage/DurableFolder.h"

namespace engine {

// The desktop's files are on the disk: a synced write is durable when it returns.
void openDurableFolder(const std::filesystem::path&, const std::function<void(bool restored)>& ready) {
  if (ready) ready(true);
}

void keepDurable() {}

void onDurableSaveRefused(const std::function<void()>&) {}

}  // namespace engine
