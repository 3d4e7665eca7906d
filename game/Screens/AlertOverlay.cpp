#include "game/Screens/AlertOverlay.h"

#include "engine/alerts/NativeAlerts.h"
#include "game/Screens/ModalWindow.h"
#include "game/common/Overlay.h"

namespace game {

using namespace engine;
namespace pal = hud::palette;

void AlertOverlay::Build(GameObject& root, DesktopAlerts& alerts) {
  auto frame = hud::modalOverlay<AlertOverlay>(root, kSortingOrder, "AlertView");
  AlertOverlay& self = frame.self;
  RectTransform& view = frame.view;
  self.alerts_ = &alerts;
  self.view_ = view.gameObject();
  RectTransform& box = hud::box(view, "AlertPanel", {0.5f, 0.5f}, {860, 700});
  hud::panel(box);
  RectTransform& title = hud::box(box, "AlertTitle", {0.5f, 0}, {760, 110}, {0, 100});
  self.title_ = hud::label(title, "", 64, pal::ink, true);
  RectTransform& message = hud::box(box, "AlertMessage", {0.5f, 0.5f}, {760, 300}, {0, -20});
  Text& m = hud::label(message, "", 44, pal::ink, true);
  m.setWeight(FontWeight::Regular);
  self.message_ = m;
  const Color tints[2] = {pal::green, pal::red};
  for (int i = 0; i < 2; ++i) {
    Button& b = hud::button(box, "btnAlert" + std::to_string(i), {0.5f, 1}, {340, 140}, {0, -110}, tints[i], nullptr,
                            "Settings/GenericYes");
    b.onClick.subscribe([&self, i] {
      if (self.alerts_) self.alerts_->answer(i);
    });
    self.buttons_[i] = b;
    self.labels_[i] = hud::buttonLabel(b);
  }
  // The back key answers with the last button: "no" of a question, the only one of a notice.
  Handle<AlertOverlay> h(self);
  view.gameObject().addComponent<ModalWindow>().onBack = [h] {
    AlertOverlay* overlay = h.get();
    const Alert* alert = overlay && overlay->alerts_ ? overlay->alerts_->current() : nullptr;
    if (alert) overlay->alerts_->answer(static_cast<int>(alert->buttons.size()) - 1);
  };
  self.view_->setActive(false);
}

void AlertOverlay::update() {
  const Alert* alert = alerts_ ? alerts_->current() : nullptr;
  GameObject* view = view_.get();
  if (!view) return;
  if (!alert) {
    view->setActive(false);
    return;
  }
  if (view->activeSelf() && alerts_->serial() == shownSerial_) return;
  shownSerial_ = alerts_->serial();
  view->setActive(true);
  if (Text* t = title_.get()) t->setText(alert->title);
  if (Text* t = message_.get()) t->setText(alert->message);
  int count = static_cast<int>(alert->buttons.size());
  for (int i = 0; i < 2; ++i) {
    Button* b = buttons_[i].get();
    if (!b) continue;
    b->gameObject().setActive(i < count);
    // One button sits in the middle; of two, the first (yes) is on the right and the last
    // (no, the safe one) on the left, as in every dialog of the game.
    float x = count == 1 ? 0.0f : (i == 0 ? 190.0f : -190.0f);
    b->getComponent<RectTransform>()->setAnchoredPosition({x, -110});
    if (Text* l = labels_[i].get(); l && i < count) l->setText(alert->buttons[static_cast<size_t>(i)]);
  }
}

}  // namespace game
