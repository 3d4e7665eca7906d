#pragma once
// One of the game services' screens in the menu, filled from the game services each time
// it opens: the leaderboard (each board's best with the date it was reached, or that it has
// none yet) or the achievements (each one's look, locked or unlocked, and its unlock date).
// The rows, with their names and descriptions, are built with the scene.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameServicesScreen : public engine::Behaviour {
 public:
  enum class Kind { Leaderboard, Achievements };

  struct Row {
    std::string id;
    engine::Handle<engine::Image> background;
    engine::Handle<engine::Image> badge;      // gold once earned
    engine::Handle<engine::Image> picture;    // greyed while not earned
    engine::Handle<engine::GameObject> lock;  // achievements: shown while locked
    engine::Handle<engine::Text> value;       // leaderboard: the best score
    engine::Handle<engine::Text> date;        // when, or that there is nothing yet
  };

  Kind kind = Kind::Achievements;
  std::vector<Row> rows;
  // Achievements: how many are unlocked, of how many.
  engine::Handle<engine::Text> progress;

  void onEnable() override;
  void Refresh();

 private:
  void ShowLeaderboard();
  void ShowAchievements();
};

}  // namespace game
