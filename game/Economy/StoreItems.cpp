#include "game/Economy/StoreItems.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/resources/ResourceStore.h"

namespace game::StoreItems {

int count(const engine::Services& services, std::string_view route) {
  return services.resources ? static_cast<int>(services.resources->folder(route).size()) : 0;
}

int equipped(int stored, int count, std::string_view key) {
  if (stored >= 0 && stored < count) return stored;
  // With no items at all there is nothing to name; item 0 is what the art fallback draws.
  if (count > 0)
    engine::logWarn("store: \"" + std::string(key) + "\" holds " + std::to_string(stored) + ", which is no item of " +
                    std::to_string(count) + "; item 0 is used");
  return 0;
}

std::string path(std::string_view route, int index) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", index);
  return std::string(route) + "/" + number;
}

}  // namespace game::StoreItems
