/*
 * Builds a hidden notice box once, then compares the share object's notice serial with the last
 * one seen on each update. A changed serial shows the new text and restarts the display time, even
 * if the box is still up.
 */
#include "game/Screens/ShareNotice.h"

#include "engine/core/Services.h"
#include "engine/share/ScreenshotShare.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/common/Overlay.h"

namespace game {

using namespace engine;

void ShareNotice::Build(GameObject& root, ScreenshotShare& share) {
  auto frame = hud::overlay<ShareNotice>(root, kSortingOrder);
  ShareNotice& self = frame.self;
  RectTransform& canvas = frame.canvas;
  self.share_ = &share;
  RectTransform& box = hud::box(canvas, "ShareNotice", {0.5f, 1}, {1000, 150}, {0, -120});
  box.gameObject().addComponent<CanvasGroup>().setBlocksRaycasts(false);
  hud::panel(box);
  RectTransform& line = ui::element("ShareNoticeText", box);
  line.stretch(40, 20, 40, 28);
  Text& t = hud::label(line, "", 34, hud::palette::ink, true);
  t.setWeight(FontWeight::Regular);
  self.text_ = t;
  self.view_ = box.gameObject();
  // Hides the box and not this behaviour's own object, so update keeps running and can show it.
  box.gameObject().setActive(false);
}

void ShareNotice::update() {
  GameObject* view = view_.get();
  if (!share_ || !view) return;
  double now = services().time->unscaledTime();
  if (share_->noticeSerial() != shownSerial_) {
    shownSerial_ = share_->noticeSerial();
    if (Text* t = text_.get()) t->setText(share_->notice());
    view->setActive(true);
    // Shown at 10.0 s, the box hides on the first update at or after 14.0 s.
    hideAt_ = now + kSeconds;
  } else if (view->activeSelf() && now >= hideAt_) {
    view->setActive(false);
  }
}

}  // namespace game
