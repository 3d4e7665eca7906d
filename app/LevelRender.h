#pragma once
// `vantorix levels render`: a level's layout drawn off-screen as the play scene builds it,
// with what its designers need over it: each moving object's path over one cycle, the
// arrows' starts and turning directions, portal pairs, the view's edges and the bottom
// wall, the labels of the records and, given a solution (an input script), the bullet's
// path and its taps. Motion and flight come from headless runs of the game itself.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "app/Options.h"

namespace app {

struct LevelRenderOptions {
  int level = 1;
  std::filesystem::path out;
  std::optional<std::filesystem::path> solution;
  int width = 1080;
  int height = 1920;
};

int runLevelRender(const CommonOptions& common, const LevelRenderOptions& options, std::ostream& err);

}  // namespace app
