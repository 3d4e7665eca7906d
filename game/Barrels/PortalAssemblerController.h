#pragma once
// A portal pair placed from one level record: the red and the blue portal are children
// that the game manager places from the record's portal list.

#include "game/Barrels/HazardController.h"

namespace game {

class PortalAssemblerController : public HazardController {
 public:
  engine::Handle<engine::GameObject> portalRed;
  engine::Handle<engine::GameObject> portalBlue;
};

}  // namespace game
