#pragma once
// The layer of screen particles over a canvas: reward gems fly there to `target` (slot
// `coins`), which kicks as each one lands. Built last, so it draws over every panel; it
// takes no presses.

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {
class ParticleController;
}

namespace game::scenes {

ParticleController& buildParticleLayer(engine::RectTransform& canvas, engine::GameObject& target);

}  // namespace game::scenes
