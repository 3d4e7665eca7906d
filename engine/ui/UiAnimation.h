#pragma once
// Named open/close states of a panel, played by tweens: each state eases the element's
// scale, its CanvasGroup's alpha and its anchored position from where they are (or from
// the state's own start values) to the state's values, then raises onStateEnd. Playing a
// state again, or another one, restarts from the start. Real time by default, so menus
// animate the same in bullet time. A state stops without onStateEnd when its object is
// deactivated.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace engine {

struct UiAnimationState {
  std::string name;
  float duration = 0.3f;
  Ease ease = Ease::OutCubic;
  std::optional<Vec3> scale;
  std::optional<float> alpha;
  std::optional<Vec2> position;  // anchored position
  std::optional<Vec3> fromScale;
  std::optional<float> fromAlpha;
  std::optional<Vec2> fromPosition;
};

class UiAnimation final : public Behaviour {
 public:
  static int stateHash(std::string_view name);

  bool useRealTime = true;
  // Raised with the state's name when it has played to its end.
  Event<std::string_view> onStateEnd;

  void addState(UiAnimationState state);
  bool hasState(std::string_view name) const;
  // False (and a log line) for an unknown state, or when the object is inactive.
  bool play(std::string_view name);
  bool play(int hash);
  bool isPlaying() const;
  // The state last played, empty before the first.
  const std::string& currentState() const;

 private:
  bool playIndex(int index);
  void apply(int index, float t);

  struct Start {
    Vec3 scale;
    float alpha = 1;
    Vec2 position;
  };
  std::vector<UiAnimationState> states_;
  int current_ = -1;
  Start start_;
  TweenHandle running_;
};

}  // namespace engine
