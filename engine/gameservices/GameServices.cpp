/*
 * Signs in within the first initialize() call and reports success at once.
 */
#include "engine/gameservices/GameServices.h"

namespace engine {

void NullGameServices::initialize() {
  if (initialized_) return;
  initialized_ = true;
  deliverInit(true);
}

}  // namespace engine
