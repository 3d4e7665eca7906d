#pragma once
// The play area's touch receiver: every press that no button and no clock took fires.

#include "engine/core/Component.h"
#include "engine/core/PointerHandler.h"

namespace game {

class GameManager;

class TouchController : public engine::Behaviour, public engine::PlayAreaHandler {
 public:
  engine::Handle<GameManager> gameManager;

  void awake() override;
  void onPointerDown(const engine::PointerEvent&) override;
};

}  // namespace game
