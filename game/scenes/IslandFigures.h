#pragma once
// The figures that cross the island screen (a sailboat, a seagull, a turtle and a
// dolphin) with their two markers beyond the screen's edges, as a layer over the sea and
// under the island cards. Built into the level mode's root.

namespace engine {
class RectTransform;
}

namespace game::scenes {

void buildIslandFigures(engine::RectTransform& screen);

}  // namespace game::scenes
