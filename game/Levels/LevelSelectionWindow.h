#pragma once
// The level mode of the menu: the islands as cards of a snapping carousel, each counting
// its stars; choosing one opens its level list, titled with the island's number and
// pushed onto the window stack so that the back key closes it. Islands are groups of
// `levelsPerIsland` levels in carousel order. The seventh island never opens a list.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class RecyclingList;
class SnapCarousel;
class Text;
}  // namespace engine

namespace game {

class IslandSelectionController;

class LevelSelectionWindow : public engine::Behaviour {
 public:
  static LevelSelectionWindow* instance() { return instance_.get(); }
  // The seventh island is a teaser: it has a card but never a level list.
  static constexpr int kIslandWithoutList = 7;

  engine::Handle<engine::SnapCarousel> islandSelector;
  engine::Handle<engine::RecyclingList> levelSelector;
  engine::Handle<engine::GameObject> islandsHolder;
  engine::Handle<engine::GameObject> levelsHolder;
  engine::Handle<engine::Button> selectButton;
  engine::Handle<engine::Text> titleCapter;
  int levelsPerIsland = 25;

  // The island cards among the children of islandsHolder, in child order; found once.
  const std::vector<engine::Handle<IslandSelectionController>>& Islands();
  engine::SnapCarousel* IslandsSelector() const { return islandSelector.get(); }
  // The carousel's card, 0-based; 0 without a carousel.
  int CurrentIsland() const;

  // Opens the level list of the island the carousel rests on.
  void HandleSelectButton();
  // The list's own close button: hides it and takes the top entry off the window stack.
  void HandleExitLevelList();
  // One card left or right, for the arrows beside the carousel.
  void ShowNeighbourIsland(int step);

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  std::vector<engine::Handle<IslandSelectionController>> islands_;
  static inline engine::Handle<LevelSelectionWindow> instance_;
};

}  // namespace game
