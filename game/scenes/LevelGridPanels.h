#pragma once
// Two more views of the levels, reached from the island's level list: the paged grid of
// every level ("levelGrid", opened by "btnLevelGrid" on the list), and from the grid the
// level map ("levelMap", opened by "btnLevelMap"), a list of decorated items with island
// pictures and small animated decorations. Each opens onto the window stack, so the back
// key closes it. Grid buttons are "levelButton<N>", map items "levelTile<N>".

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game::scenes {

// `levelMode` is the level-mode screen (it carries the LevelSelectionWindow).
void buildLevelGridPanels(engine::RectTransform& canvas, engine::GameObject& levelMode);

}  // namespace game::scenes
