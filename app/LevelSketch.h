#pragma once
// What `vantorix levels render` draws over a level's layout for its designers, gathered
// from headless runs of the game, and the drawing of it in world units.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/common/LevelData.h"

namespace engine {
class Renderer;
}

namespace app {

struct LevelSketch {
  // One record of the level as it was created, in record order.
  struct Placed {
    int index = 0;  // position in the level's listClockData, from 0
    game::ClockType type = game::ClockType::NORMAL;
    engine::Vec2 position;
    float angle = 0;  // the record's z rotation in degrees: where the arrow starts
    float scale = 1;
    game::ArrowRotatingDirection direction = game::ArrowRotatingDirection::CLOCKWISE;
    bool shooting = false;
  };
  std::vector<Placed> placed;
  // The positions a moving object goes through over one cycle (or the sampled time).
  std::vector<std::vector<engine::Vec2>> motionPaths;
  // Red and blue portal of each pair.
  std::vector<std::pair<engine::Vec2, engine::Vec2>> portalLinks;
  // The bullet's flight in pieces: a portal's jump or a new bullet starts a piece.
  std::vector<std::vector<engine::Vec2>> bulletPaths;
  // Where the bullet was when each tap of the solution was made.
  std::vector<engine::Vec2> taps;
};

// The record's type as the level file's documentation names it; a number when unlisted.
std::string clockTypeName(game::ClockType type);
// Whether objects of this type carry a turning arrow a shot leaves along.
bool hasArrow(game::ClockType type);

// Colours of the overlay, exposed for the tests that look for them in the picture.
namespace sketch_colours {
inline constexpr unsigned kMotion = 0xffd23f;  // yellow
inline constexpr unsigned kBullet = 0x00e5ff;  // cyan
inline constexpr unsigned kTap = 0xff2e88;     // pink
}  // namespace sketch_colours

// Draws the sketch into the current frame, over the world.
void drawLevelSketch(engine::Renderer& renderer, const LevelSketch& sketch);

}  // namespace app
