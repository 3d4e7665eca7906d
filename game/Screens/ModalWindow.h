#pragma once
// A modal on screen: a question, a notice, a reveal, a tutorial step, an ad or an alert.
// While its object is active it stands on the modal stack, the one shown last on top
// (a canvas of a higher sorting order lies above a lower one, whatever was shown first),
// and the device's back key goes to the top one before the window stack or the play
// screen's back button see it. Modals of every loaded scene take part, so the platform's
// overlays, which outlive scene loads, stay above the scenes' own.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class SceneManager;
}

namespace game {

class ModalWindow : public engine::Behaviour {
 public:
  // What the back key does here: "no" to a question, "close" to a notice, nothing while
  // the player must wait. Unset, it hides the modal's object.
  std::function<void()> onBack;

  // The modal the back key acts on, or null when none is on screen.
  static ModalWindow* Top(const engine::SceneManager& scenes);
  // Gives the back key to the top modal; false when none is on screen.
  static bool AnswerBackKey(const engine::SceneManager& scenes);

  void onEnable() override;

 private:
  int SortingOrder() const;

  uint64_t shownOrder_ = 0;
  static inline uint64_t shownCount_ = 0;  // only ever compared, never shown
};

}  // namespace game
