#pragma once
// `vantorix levels solve`: plays each level headless, sweeping the tap of every shot over
// the turn of the shooting clock's arrow, and reports one JSON line a level: whether a win
// was found, the fastest one, whether the star pick-up can be taken and the share of first
// taps that lead to a win. The fastest win is written as a simulate input file.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

struct SolveOptions {
  std::optional<int> level, from, to;
  int jobs = 0;               // 0: one a core
  double budget = 20;         // seconds of search a level
  std::filesystem::path out;  // empty: a fresh folder under the temporary folder, named on stderr
  // Also finds, for each level with a gem, a win of a gem attempt that takes it, and writes
  // these routes here, one JSON line a level ({"level":N,"input":[...],"gemWindow":W}).
  std::filesystem::path gemRoutes;
};

struct LevelSolution {
  int level = 0;
  bool solvable = false;
  double bestTime = 0;   // game time of the fastest win found
  double starTime = 0;   // the level's time-star countdown
  bool hasStar = false;  // the level places a star pick-up
  bool starReachable = false;
  double winShare = 0;
  double searchSeconds = 0;
  std::string input;  // the fastest win as simulate input lines
  bool hasGem = false;
  std::string gemRoute;  // when asked and found: the gem route's JSON line
};

// Searches one level in this process (the game's statics are set for it).
// With `gemRoute`, also a route taking the gem in a gem attempt (see SolveOptions).
LevelSolution solveLevel(const CommonOptions& common, int level, double budget, bool gemRoute = false);

// The JSON line of a level, `inputPath` naming its input file.
std::string solutionLine(const LevelSolution& s, const std::string& inputPath);

// Why a solution fails the level checks, one reason a line; empty when it passes.
std::vector<std::string> solutionProblems(const LevelSolution& s);

// The islands (25 levels each) whose median win share is above the island's before it,
// among the islands `winShares` (level: share) covers whole; one line each.
inline constexpr int kLevelsPerIsland = 25;
std::vector<std::string> forgivenessProblems(const std::map<int, double>& winShares);

// The command: exit 0, 1 when a level is unsolvable or fails a check, 2 for bad arguments.
int runLevelsSolve(const CommonOptions& common, const SolveOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
