/*
 * Builds the confirm dialog under a given parent and returns its controller, still hidden. The
 * controller sits on the backdrop, so switching that one object shows or hides the whole dialog.
 * The text and both buttons are handed to the controller, which the caller then works with.
 */
#include "game/scenes/ConfirmDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Screens/ModalWindow.h"
#include "game/common/HudStyle.h"

namespace game::scenes {

using namespace engine;
namespace pal = hud::palette;

GemWarningController& buildConfirmDialog(RectTransform& parent, const char* name, const char* acceptIcon) {
  Image& dim = hud::backdrop(parent, name);
  RectTransform& root = *dim.rectTransform();
  auto& dialog = root.gameObject().addComponent<GemWarningController>();
  RectTransform& box = hud::box(root, "DialogPanel", {0.5f, 0.5f}, {880, 760});
  hud::panel(box);
  hud::image(hud::box(box, "DialogIcon", {0.5f, 0}, {150, 150}, {0, 120}), "Sprites/gem");
  Text& text = hud::label(hud::box(box, "bodyText", {0.5f, 0.5f}, {780, 320}, {0, 10}), "", 46, pal::ink, true);
  text.setWeight(FontWeight::Regular);
  dialog.bodyText = text;
  // Accept plays no sound of the button (its action may play one); cancel plays the button
  // sound itself.
  Button& accept = hud::button(box, "acceptButton", {0.5f, 1}, {360, 140}, {190, -120}, pal::green, acceptIcon,
                               "Settings/GenericYes");
  Button& cancel = hud::button(box, "cancelButton", {0.5f, 1}, {360, 140}, {-190, -120}, pal::red,
                               "Sprites/UI/icon_close", "Settings/GenericNo");
  accept.setPlaysClickSound(false);
  cancel.setPlaysClickSound(false);
  dialog.acceptButton = accept;
  dialog.cancelButton = cancel;
  // The back key says no.
  Handle<Button> no(cancel);
  // Back goes through the cancel button's own click, so both ways of refusing run the same
  // handlers. The handle makes it a no-op once the button is gone.
  root.gameObject().addComponent<ModalWindow>().onBack = [no] {
    if (Button* b = no.get()) b->click();
  };
  // Hidden last, so that the contents are created active.
  root.gameObject().setActive(false);
  return dialog;
}

}  // namespace game::scenes
