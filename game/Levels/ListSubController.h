#pragma once
// The decoration picker of a level list: island pictures and small animated decorations,
// each drawn uniformly at random (the run's Random) for the decorated level items. Empty
// lists are a scene error: the pick is then none, with a log line.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace game {

class ListSubController : public engine::Behaviour {
 public:
  std::vector<std::string> islandsSprites;  // sprite paths
  std::vector<engine::ObjectTemplate> animatedObjects;

  std::string GetRandomIsland() const;
  engine::ObjectTemplate GetRandomAnimated() const;
};

}  // namespace game
