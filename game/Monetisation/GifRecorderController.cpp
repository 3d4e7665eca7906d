#include "game/Monetisation/GifRecorderController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"
#include "engine/gif/GifRecorder.h"

namespace game {

namespace {
GifRecorderController* instance = nullptr;
}

GifRecorderController* GifRecorderController::Instance() { return instance; }

void GifRecorderController::awake() {
  if (instance && instance != this) {
    // Idle at once, removed at the end of the frame.
    setEnabled(false);
    scene().destroy(*this);
    return;
  }
  instance = this;
}

void GifRecorderController::start() {
  if (instance != this || !gifRecorder) return;
  gifRecorder->start();
  engine::Trace& trace = *services().trace;
  if (trace.enabled()) trace.emit("gif", {{"what", "recording"}});
}

void GifRecorderController::onDestroy() {
  if (instance != this) return;
  instance = nullptr;
  // What the scene recorded goes with it, unless a clip taken from it is still held.
  if (gifRecorder && gifRecorder->recording()) gifRecorder->stop();
}

}  // namespace game
