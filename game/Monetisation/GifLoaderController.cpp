/*
 * Drives the progress panel: each stage sets a text and plays one animation state, while
 * ShowProgress moves the bar and percentage separately. The end of the "Close" state hides the
 * object, whichever call started that state. Nothing here turns the object on again, so a caller
 * has to activate it before showing another export.
 */
#include "game/Monetisation/GifLoaderController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"

namespace game {

using engine::UiAnimation;

int gifProgressPercent(float fraction) {
  // Casting NaN or infinity to int is undefined, so those become 0 first. A fraction of 0.579
  // gives 57.9 and shows 57; 1.3 gives 130, cut to 100.
  if (!std::isfinite(fraction)) return 0;
  return std::clamp(static_cast<int>(fraction * 100.0f), 0, 100);
}

GifLoaderController::GifLoaderController()
    : savingHash(UiAnimation::stateHash("Saving")),
      uploadingHash(UiAnimation::stateHash("Uploading")),
      closeHash(UiAnimation::stateHash("Close")),
      failHash(UiAnimation::stateHash("Fail")) {}

void GifLoaderController::awake() {
  if (!anim) anim = gameObject().getComponent<UiAnimation>();
  if (UiAnimation* a = anim.get()) {
    endToken_ = a->onStateEnd.subscribe([this](std::string_view state) {
      if (state == "Close") OnCloseAnimEnds();
    });
  }
}

void GifLoaderController::onDestroy() {
  // The listener holds a bare this, so it must be removed before the object goes.
  if (UiAnimation* a = anim.get()) a->onStateEnd.unsubscribe(endToken_);
}

int GifLoaderController::GetAnimation(GifLoadAnimationType t) const {
  switch (t) {
    case GifLoadAnimationType::Save: return savingHash;
    case GifLoadAnimationType::Upload: return uploadingHash;
    case GifLoadAnimationType::Fail: return failHash;
    case GifLoadAnimationType::Close: break;
  }
  // Close lands here, as would a value outside the enum.
  return closeHash;
}

void GifLoaderController::DoAnimation(GifLoadAnimationType animType, const std::string& localizedDescription) {
  engine::logInfo(localizedDescription);
  if (engine::Text* t = descriptionText.get()) t->setText(localizedDescription);
  if (UiAnimation* a = anim.get()) a->play(GetAnimation(animType));
}

void GifLoaderController::OnCloseAnimEnds() { gameObject().setActive(false); }

void GifLoaderController::ShowProgress(float fraction) {
  if (engine::Image* bar = progressImage.get()) bar->setFillAmount(fraction);
  if (engine::Text* label = progressLabel.get()) {
    const std::string text = services().localization->translate("Game/GIF_Save_Progress");
    label->setText(engine::replacePlaceholder(text, std::to_string(gifProgressPercent(fraction))) + "%");
  }
}

void GifLoaderController::Dismiss() {
  UiAnimation* a = anim.get();
  // A tap counts only once the failure animation has finished. Playing Close then hides the panel
  // through the end-of-state event.
  if (a && a->currentState() == "Fail" && !a->isPlaying()) a->play(closeHash);
}

}  // namespace game
