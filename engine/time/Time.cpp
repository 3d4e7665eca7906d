/*
 * Guards the time scale: a refused value leaves the current one.
 */
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

void Time::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) return;
  timeScale_ = scale;
}

}  // namespace engine
