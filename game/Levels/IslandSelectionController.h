#pragma once
// One island card: its button opens the island's level list through the window, and its
// counter shows the stars earned out of those its existing levels offer. An island none
// of whose levels exist is a dark silhouette without a button, locked in place of its counter.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class LevelSelectionWindow;

class IslandSelectionController : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> selectButton;
  engine::Handle<engine::Text> coinsText;
  // A silhouette hides its star counter and shows its lock in its place; both optional.
  engine::Handle<engine::GameObject> starCounter, lockedBadge;

  // `index` is the card's 0-based place in the carousel. Safe to call every time the
  // window is shown: the button's handler is registered once.
  void Setup(LevelSelectionWindow& parent, int index);

  int EarnedStars() const { return earned_; }
  int OfferedStars() const { return offered_; }
  bool IsSilhouette() const { return silhouette_; }

 private:
  void ShowAsSilhouette();

  bool listening_ = false;
  bool silhouette_ = false;
  int earned_ = 0, offered_ = 0;
};

}  // namespace game
