#pragma once
// Builds the menu's level mode in scene code: the island carousel with its cards, the
// window's buttons, and the level list with its item factory. Returns the screen's root
// (carrying the LevelSelectionWindow), built active; the menu hides it when it starts.
// `exitButton` is given the screen's back button, which the menu wires itself.

#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

inline constexpr int kIslandCards = 7;

engine::GameObject& BuildLevelModeScreen(engine::RectTransform& canvas, engine::Handle<engine::Button>& exitButton);

}  // namespace game
