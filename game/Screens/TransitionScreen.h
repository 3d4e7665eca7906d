#pragma once
// The curtain between scenes. SetScreenStatus(Open, callback) covers the screen and runs
// the callback at the end of the covering animation (it loads the next scene and asks for
// Close); Close uncovers it. While either animation runs the curtain takes every press.
// The first curtain lives for the whole run; curtains in scenes loaded later remove
// themselves.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class CanvasGroup;
class GameObject;
class UiAnimation;
}  // namespace engine

namespace game {

enum class TransitionScreenStatus { Open = 0, Close = 1 };

class TransitionScreen : public engine::Behaviour {
 public:
  // Lengths of the curtain's two animations, in real seconds; a retry of the same level
  // plays them quicker, so the level is back under the finger at once.
  static constexpr float kOpenSeconds = 0.35f;
  static constexpr float kCloseSeconds = 0.35f;
  static constexpr float kQuickSeconds = 0.12f;
  enum class Pace { Normal, Quick };

  static TransitionScreen* Instance() { return instance_.get(); }

  engine::Handle<engine::CanvasGroup> canvasGroup;
  engine::Handle<engine::UiAnimation> animator;
  std::function<void()> onEndCallback;
  int openHash = 0;
  int closeHash = 0;
  int quickOpenHash = 0;
  int quickCloseHash = 0;

  // Replaces a callback still pending; the replaced one never runs.
  void SetScreenStatus(TransitionScreenStatus status, std::function<void()> callback = {}, Pace pace = Pace::Normal);
  // The end of either animation.
  void OnAnimationEnds();
  // True from a status change until the uncovering has ended: input waits meanwhile.
  bool IsCovering() const;

  void awake() override;
  void onDestroy() override;

  // Fills a fresh root object with the curtain: canvas on top of every other, a
  // full-screen panel, its group, its two animations and this behaviour.
  static void Build(engine::GameObject& root);

 private:
  static inline engine::Handle<TransitionScreen> instance_;
  engine::Event<std::string_view>::Token endToken_ = 0;
};

}  // namespace game
