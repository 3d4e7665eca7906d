#pragma once
// The small progress panel of a GIF export: the stage's text, a bar and a percentage. Each
// stage plays its animation state: Save "Saving", Upload "Uploading", Close "Close" (shows
// the last text, then fades; the panel hides when it ends) and Fail "Fail", which stays
// until the player taps the panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
class Text;
class UiAnimation;
}  // namespace engine

namespace game {

enum class GifLoadAnimationType { Save = 0, Upload = 1, Close = 2, Fail = 3 };

class GifLoaderController : public engine::Behaviour {
 public:
  engine::Handle<engine::UiAnimation> anim;  // the one on this object when not set
  engine::Handle<engine::Text> descriptionText;
  int savingHash = 0, uploadingHash = 0, closeHash = 0, failHash = 0;
  engine::Handle<engine::Text> progressLabel;
  engine::Handle<engine::Image> progressImage;

  GifLoaderController();

  void DoAnimation(GifLoadAnimationType animType, const std::string& localizedDescription);
  int GetAnimation(GifLoadAnimationType t) const;
  void OnCloseAnimEnds();
  // The bar's fill and "<#>" of the progress text, for a fraction of 0 to 1.
  void ShowProgress(float fraction);
  // A tap on the panel: a failed stage is dismissed.
  void Dismiss();

  void awake() override;
  void onDestroy() override;

 private:
  engine::Event<std::string_view>::Token endToken_ = 0;
};

// The percentage shown for a fraction: truncated toward zero, 0 to 100.
int gifProgressPercent(float fraction);

}  // namespace game
