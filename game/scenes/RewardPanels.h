#pragma once
// The menu's reward panels: the daily-reward screen with its information pop-up, and the
// free-gem offer on its button with the confirm dialog. Built under the menu canvas.

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {
class LevelSelectionUI;
class UiManagerScript;
}  // namespace game

namespace game::scenes {

// The screen, built hidden; `menu.btnDaily` must be set (it also gets the pop-up).
engine::GameObject& buildDailyPanel(engine::RectTransform& canvas, LevelSelectionUI& menu);
// Turns `button` into the offer.
void buildFreeGemOffer(engine::RectTransform& canvas, engine::Button& button);
// The layer over every panel where reward gems fly to `gemIcon`, and the burst played where
// a day was claimed; `windows` keeps both for the reward screens. Built last.
void buildRewardParticles(engine::RectTransform& canvas, UiManagerScript& windows, engine::GameObject& gemIcon);

}  // namespace game::scenes
