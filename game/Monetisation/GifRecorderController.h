#pragma once
// Owns the recorder of the play scene: the platform's GIF recorder, set when the scene is
// built (none where nothing is drawn). Recording starts when the controller is first
// active; the recorder keeps only the last seconds, so the clip always holds the end of
// the attempt. One per play scene: a second one removes itself, and once the scene is
// unloaded its controller no longer counts, so the reloaded scene's takes its place.

#include "engine/core/Component.h"

namespace engine {
class GifRecorder;
}

namespace game {

class GifRecorderController : public engine::Behaviour {
 public:
  engine::GifRecorder* gifRecorder = nullptr;

  engine::GifRecorder* GifRecorder() const { return gifRecorder; }
  // The recorder controller of the play scene in view, or null.
  static GifRecorderController* Instance();

  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace game
