#pragma once
// The confirm dialog: a body text and accept and cancel buttons. OnOpen arms it with the
// two actions; callers show and hide its object themselves (it never hides itself).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/text/Localization.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

class GemWarningController : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> bodyText;
  engine::Handle<engine::Button> acceptButton, cancelButton;
  // Named parameters of the dialog's text ("COST", "ITEM_NAME", "ITEM_TYPE"): set them,
  // then translate the text with this source.
  engine::LocalizationParams localizationParamsManager;
  std::function<void()> acceptcallback, cancelCallback;

  void SetText(const std::string& text);
  // Replaces earlier actions and plays the alert sound.
  void OnOpen(std::function<void()> accept, std::function<void()> cancel);

  void awake() override;
};

}  // namespace game
