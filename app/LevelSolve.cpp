#include "app/LevelSolve.h"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/LevelPlayout.h"
#include "app/LevelsCheck.h"
#include "engine/core/Log.h"
#include "game/Gameplay/LevelFile.h"

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

// How long a shot is followed: enough to cross the view after a bounce or two.
constexpr double kFlight = 3.0;
// The first tap is possible once the clocks have scaled in.
constexpr double kScaleIn = 0.3;
// The sweep of a shot: one turn of the arrow, within these bounds (a still arrow has none).
constexpr double kMinTurn = 0.5, kMaxTurn = 4.0;

bool isStar(const game::ClockData& c) { return c.clockType == game::ClockType::STAR; }
bool isGem(const game::ClockData& c) { return c.clockType == game::ClockType::GEM; }

// A tap on a clock is taken by it, so taps go where nothing is, inside the play area.
engine::Vec2 quietPoint(const game::LevelData& level) {
  std::vector<engine::Vec2> spots;
  for (const game::ClockData& c : level.listClockData) {
    engine::Vec2 m{c.movementVector.x, c.movementVector.y};
    spots.push_back(c.position);
    spots.emplace_back(c.position.x + m.x, c.position.y + m.y);
    spots.emplace_back(c.position.x - m.x, c.position.y - m.y);
  }
  engine::Vec2 best{0, -4};
  double bestDistance = -1;
  for (int gx = -22; gx <= 22; gx += 2) {
    for (int gy = -40; gy <= 30; gy += 2) {
      const engine::Vec2 p{static_cast<float>(gx) / 10.0f, static_cast<float>(gy) / 10.0f};
      double d = 1e9;
      for (engine::Vec2 s : spots) d = std::min(d, std::hypot(double(p.x - s.x), double(p.y - s.y)));
      if (d > bestDistance + 1e-9) best = p, bestDistance = d;
    }
  }
  return best;
}

long turnFrames(double turn) { return std::lround(std::clamp(turn, kMinTurn, kMaxTurn) * kPlayoutFps); }

// Pulls of a draggable barrel are tried in this many directions, a short while after the
// bullet settled in it.
constexpr int kPullDirections = 180;
constexpr double kPullDelay = 0.25;
constexpr float kPullLength = 0.8f;  // past the barrel's reach, so every pull is a full one

// The clock holding the bullet at the start, as the game takes it (the first marked one).
const game::ClockData* firstShooter(const game::LevelData& level) {
  for (const game::ClockData& c : level.listClockData)
    if (c.isShootingClock) return &c;
  return nullptr;
}

using Shots = std::vector<PlayoutShot>;

// How many sweeps the search may spend on each of its aims: a win from each first shot
// (the win share counts them), a win that takes the star pick-up, and, once a win is
// known, a faster one. Counts rather than times, so what is found does not depend on the
// machine; the budget is only the outer bound.
constexpr long kGroupSweeps = 40, kStarSweeps = 200, kFasterSweeps = 40;

struct Group {
  ShotOutcome outcome;  // of the middle candidate
  long first = 0, count = 0;
  PlayoutShot shot;
  std::optional<PlayoutShot> before;  // the bullet-time tap the shot follows
};

// Bullet time: the tap on the clock a few frames after the bullet settles, and the time
// scale it glides to.
constexpr long kSlowTapDelay = 3;
constexpr double kSlowScale = 0.3;

class Search {
 public:
  // What a search is for: the level's wins (fastest, share, one taking the star), or a
  // route that takes the gem in a gem attempt.
  enum class Aim { Wins, Gem };

  Search(LevelPlayout& playout, const game::LevelData& level, Clock::time_point deadline, bool slow, Aim aim)
      : playout_(playout),
        deadline_(deadline),
        slow_(slow),
        aim_(aim),
        maxDepth_(static_cast<int>(level.listClockData.size()) + 1),
        wantPickup_(
            std::any_of(level.listClockData.begin(), level.listClockData.end(), aim == Aim::Gem ? isGem : isStar)),
        groupAllowance_(aim == Aim::Gem ? 0 : kGroupSweeps),
        fasterSweeps_(aim == Aim::Gem ? 0 : kFasterSweeps) {
    // The first shot is aimed like any later one, from the clock the bullet starts in.
    const game::ClockData* shooter = firstShooter(level);
    start_.endedAt = kScaleIn;
    start_.turn = shooter ? shooter->arrowRotatingSpeed : static_cast<float>(kMaxTurn);
    start_.draggable = shooter && shooter->clockType == game::ClockType::DRAGGABLE;
    if (shooter) start_.at = shooter->position;
  }

  // Sweeps the first shot and follows every group; returns the share of first shots
  // from which a win was found. Each first shot is followed by broadening: one choice a
  // shot, then two, and so on until a win or nothing is left out, so that a win comes
  // from a few dives rather than from a whole subtree searched first.
  double run() {
    long swept = 0;
    const std::vector<Group> groups = order(sweep({}, start_, &swept));
    std::vector<bool> wins(groups.size(), false);
    for (std::size_t i = 0; i < groups.size() && !outOfTime(); ++i) {
      groupWon_ = false;
      groupSweeps_ = groupAllowance_;
      for (std::size_t width = 1; !outOfTime(); ++width) {
        truncated_ = false;
        wins[i] = follow({}, groups[i], 1, width);
        // Broader while the pick-up is still wanted: a plain win may come before it.
        if ((wins[i] && (!wantPickup_ || pickupShots_)) || !truncated_) break;
      }
    }
    long winning = 0;
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (wins[i]) winning += groups[i].count;
    return swept ? static_cast<double>(winning) / static_cast<double>(swept) : 0.0;
  }

  bool found() const { return best_.has_value(); }
  const Shots& bestShots() const { return bestShots_; }
  double bestTime() const { return best_ ? best_->gameTime : 0; }
  bool pickupFound() const { return pickupShots_.has_value(); }
  // The fastest win found that takes the pick-up, and how many neighbouring taps of the
  // shot that took it take it too.
  const Shots& pickupShots() const { return *pickupShots_; }
  long pickupWindow() const { return pickupWindow_; }

 private:
  bool outOfTime() const { return Clock::now() >= deadline_; }

  // What to try from where the bullet is: a tap each frame over one turn of the arrow, or
  // pulls all round a draggable barrel. With bullet time a tap on the clock comes first
  // (`before`) and the taps cover the slowed turn.
  struct Tries {
    std::optional<PlayoutShot> before;
    Shots shots;
  };

  Tries candidates(const ShotOutcome& from) const {
    Tries tries;
    if (from.draggable) {
      const long frame = std::lround((from.endedAt + kPullDelay) * kPlayoutFps);
      for (int k = 0; k < kPullDirections; ++k) {
        const double a = 2 * M_PI * k / kPullDirections;
        PlayoutShot s;
        s.t = tapTimeOfFrame(frame);
        s.kind = PlayoutShot::Kind::Pull;
        s.from = from.at;
        s.to = {from.at.x + kPullLength * static_cast<float>(std::sin(a)),
                from.at.y + kPullLength * static_cast<float>(std::cos(a))};
        tries.shots.push_back(s);
      }
      return tries;
    }
    long first = std::max(1L, static_cast<long>(std::ceil(from.endedAt * kPlayoutFps)) + 1);
    long frames = turnFrames(from.turn);
    // Bullet time only helps an arrow that turns at all.
    if (slow_ && from.turn <= kMaxTurn) {
      tries.before = PlayoutShot{tapTimeOfFrame(first + kSlowTapDelay), PlayoutShot::Kind::Slow, from.at, {}};
      first += kSlowTapDelay + 1;
      frames = std::lround(static_cast<double>(frames) / kSlowScale);
    }
    for (long f = first; f < first + frames; ++f)
      tries.shots.push_back({tapTimeOfFrame(f), PlayoutShot::Kind::Tap, {}, {}});
    return tries;
  }

  // The groups of shots that win or reach a clock; `swept` counts every shot tried.
  std::vector<Group> sweep(const Shots& prefix, const ShotOutcome& from, long* swept = nullptr) {
    const Tries tried = candidates(from);
    Shots before = prefix;
    if (tried.before) before.push_back(*tried.before);
    // In bullet time the windows are the narrow ones that needed it: every tap is played.
    const std::vector<ShotOutcome> results = outcomes(before, tried.shots, tried.before || from.draggable ? 1 : 3);
    if (swept) *swept = static_cast<long>(results.size());
    // Neighbouring shots that end alike form a group; one shot stands for it, the middle
    // one for a shot that goes on, so that a route does not hang on a single frame.
    std::vector<Group> groups;
    for (std::size_t i = 0; i < results.size();) {
      std::size_t j = i;
      while (j + 1 < results.size() && same(results[j + 1], results[i])) ++j;
      // A win is taken at its first shot (the fastest); a shot to a clock from the middle.
      const std::size_t mid = results[i].kind == ShotOutcome::Kind::Won ? i : (i + j) / 2;
      Group g{results[mid], static_cast<long>(i), static_cast<long>(j - i + 1), tried.shots[mid], tried.before};
      if (g.outcome.kind == ShotOutcome::Kind::Won || g.outcome.kind == ShotOutcome::Kind::Clock) groups.push_back(g);
      i = j + 1;
    }
    return groups;
  }

  static bool same(const ShotOutcome& a, const ShotOutcome& b) {
    // Shots that take a pick-up and shots that miss it are told apart, so a detour for it
    // is a group of its own, followed and refined like any other.
    return a.kind == b.kind && a.clock == b.clock && a.starTaken == b.starTaken && a.gemTaken == b.gemTaken;
  }

  // The outcome of every shot tried, playing one in `stride` and then every shot between
  // two that end differently; between two that end alike the shots are taken to end the
  // same way, so a window narrower than the stride can be missed (no one would hit it
  // without bullet time either). Each play is a fork, so this is most of the search's cost.
  std::vector<ShotOutcome> outcomes(const Shots& prefix, const Shots& tried, std::size_t stride) {
    std::vector<std::size_t> coarse;
    for (std::size_t i = 0; i < tried.size(); i += stride) coarse.push_back(i);
    if (!tried.empty() && coarse.back() != tried.size() - 1) coarse.push_back(tried.size() - 1);
    Shots shots;
    for (std::size_t i : coarse) shots.push_back(tried[i]);
    const std::vector<ShotOutcome> sampled = playout_.sweep(prefix, shots, kFlight, deadline_);
    if (sampled.size() < coarse.size()) return {};  // out of time

    std::vector<ShotOutcome> all(tried.size());
    std::vector<std::size_t> between;
    for (std::size_t k = 0; k < coarse.size(); ++k) {
      all[coarse[k]] = sampled[k];
      if (k + 1 == coarse.size()) break;
      const bool alike = same(sampled[k], sampled[k + 1]);
      for (std::size_t i = coarse[k] + 1; i < coarse[k + 1]; ++i) {
        if (alike) {
          all[i] = sampled[k];
          // A win's time moves with its tap; the earlier one stands for the run.
          if (sampled[k].kind == ShotOutcome::Kind::Won) all[i].gameTime = sampled[k].gameTime;
        } else {
          between.push_back(i);
        }
      }
    }
    if (!between.empty()) {
      Shots more;
      for (std::size_t i : between) more.push_back(tried[i]);
      const std::vector<ShotOutcome> refined = playout_.sweep(prefix, more, kFlight, deadline_);
      if (refined.size() < between.size()) return {};
      for (std::size_t k = 0; k < between.size(); ++k) all[between[k]] = refined[k];
    }
    return all;
  }

  // Wins first, then the shots that end soonest.
  static std::vector<Group> order(std::vector<Group> groups) {
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
      const bool aw = a.outcome.kind == ShotOutcome::Kind::Won, bw = b.outcome.kind == ShotOutcome::Kind::Won;
      if (aw != bw) return aw;
      return a.outcome.endedAt < b.outcome.endedAt;
    });
    return groups;
  }

  // True when a win was found from this group's shot, following `width` choices a shot.
  bool follow(const Shots& prefix, const Group& g, int depth, std::size_t width) {
    Shots here = prefix;
    if (g.before) here.push_back(*g.before);
    here.push_back(g.shot);
    path_.push_back(&g);
    struct Pop {
      std::vector<const Group*>& path;
      ~Pop() { path.pop_back(); }
    } pop{path_};
    if (g.outcome.kind == ShotOutcome::Kind::Won) {
      note(here, g.outcome);
      return true;
    }
    const bool knownWin = winsFrom_.count(here) > 0;
    groupWon_ = groupWon_ || knownWin;
    if (depth >= maxDepth_ || outOfTime()) return knownWin;
    // Each prefix is swept once; later passes read the groups back. A new sweep is paid
    // from the first aim it serves that has sweeps left.
    auto cached = sweeps_.find(here);
    if (cached == sweeps_.end()) {
      long* allowance = nullptr;
      if (!groupWon_ && groupSweeps_ > 0) {
        allowance = &groupSweeps_;
      } else if (wantPickup_ && !pickupShots_ && starSweeps_ > 0) {
        allowance = &starSweeps_;
      } else if (best_ && g.outcome.endedAt < best_->endedAt && fasterSweeps_ > 0) {
        allowance = &fasterSweeps_;
      }
      if (!allowance) return knownWin;
      --*allowance;
      cached = sweeps_.emplace(here, order(sweep(here, g.outcome))).first;
    }
    const std::vector<Group>& children = cached->second;
    if (children.size() > width) truncated_ = true;
    bool won = knownWin;
    for (std::size_t i = 0; i < children.size() && i < width && !outOfTime(); ++i) {
      const Group& child = children[i];
      if (won && best_ && child.outcome.endedAt >= best_->endedAt && (!wantPickup_ || pickupShots_)) continue;
      won = follow(here, child, depth + 1, width) || won;
    }
    if (won) winsFrom_.insert(here);
    return won;
  }

  void note(const Shots& shots, const ShotOutcome& o) {
    groupWon_ = true;
    if (!best_ || o.gameTime < best_->gameTime - 1e-9) {
      best_ = o;
      bestShots_ = shots;
    }
    const bool taken = aim_ == Aim::Gem ? o.gemTaken : o.starTaken;
    if (taken && (!pickupShots_ || o.gameTime < pickupTime_ - 1e-9)) {
      pickupShots_ = shots;
      pickupTime_ = o.gameTime;
      const auto first = std::find_if(path_.begin(), path_.end(), [&](const Group* step) {
        return aim_ == Aim::Gem ? step->outcome.gemTaken : step->outcome.starTaken;
      });
      pickupWindow_ = first == path_.end() ? 0 : (*first)->count;
    }
  }

  LevelPlayout& playout_;
  Clock::time_point deadline_;
  bool slow_;  // every tap in bullet time
  Aim aim_;
  ShotOutcome start_;  // where the bullet is before the first shot
  int maxDepth_;
  bool wantPickup_;
  long groupAllowance_;
  std::optional<ShotOutcome> best_;
  Shots bestShots_;
  std::optional<Shots> pickupShots_;
  double pickupTime_ = 0;
  long pickupWindow_ = 0;
  std::vector<const Group*> path_;  // the groups followed to where the search is
  std::map<Shots, std::vector<Group>> sweeps_;
  std::set<Shots> winsFrom_;  // prefixes from which a win was found
  bool truncated_ = false;    // a pass left choices out
  bool groupWon_ = false;     // a win was found from the first shot being followed
  long groupSweeps_ = 0, starSweeps_ = kStarSweeps, fasterSweeps_;
};

std::string fixed(double v, int digits) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << v;
  return s.str();
}

}  // namespace

LevelSolution solveLevel(const CommonOptions& common, int level, double budget, bool gemRoute) {
  const Clock::time_point start = Clock::now();
  LevelSolution s;
  s.level = level;
  std::string error;
  std::optional<std::string> text = levelFileText(common, error);
  if (!text) return s;
  std::optional<game::LevelData> data;
  {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    data = game::LevelFile::fromText(std::move(*text)).LoadLevelData(level);
  }
  if (!data) return s;
  s.starTime = data->getStarTime;
  s.hasStar = std::any_of(data->listClockData.begin(), data->listClockData.end(), isStar);
  s.hasGem = std::any_of(data->listClockData.begin(), data->listClockData.end(), isGem);

  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
  {
    // One game at a time in a process: this one is gone before the gem attempts start.
    LevelPlayout playout(common, level, quietPoint(*data));
    // Without bullet time first; only a level that has no win so is searched again with it.
    Search search(playout, *data, deadline, false, Search::Aim::Wins);
    s.winShare = search.run();
    std::optional<Search> slowed;
    if (!search.found() && Clock::now() < deadline) {
      slowed.emplace(playout, *data, deadline, true, Search::Aim::Wins);
      s.winShare = slowed->run();
    }
    const Search& used = slowed ? *slowed : search;
    s.solvable = used.found();
    s.starReachable = used.pickupFound();
    if (s.solvable) {
      s.bestTime = used.bestTime();
      std::vector<PlayoutInput> inputs;
      // Followed to the end, so the recorded input holds every tutorial click of the run.
      playout.play(used.bestShots(), kFlight, &inputs);
      s.input = LevelPlayout::script(inputs);
    }
  }
  if (gemRoute && s.hasGem && s.solvable) {
    // A gem attempt on its own profile; the route is kept as the gem routes file holds it.
    LevelPlayout gems(common, level, quietPoint(*data), true);
    const auto gemDeadline = Clock::now() + (deadline - start);
    Search gemSearch(gems, *data, gemDeadline, false, Search::Aim::Gem);
    gemSearch.run();
    if (gemSearch.pickupFound()) {
      std::vector<PlayoutInput> inputs;
      gems.play(gemSearch.pickupShots(), kFlight, &inputs);
      Json steps = Json::array();
      for (const PlayoutInput& in : inputs) steps.push_back(Json::parse(in.line));
      s.gemRoute = Json{{"level", level}, {"input", steps}, {"gemWindow", gemSearch.pickupWindow()}}.dump();
    }
  }
  s.searchSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return s;
}

std::string solutionLine(const LevelSolution& s, const std::string& inputPath) {
  // Fixed digits: the line's shape does not depend on how a number happens to print.
  std::string line = "{\"level\":" + std::to_string(s.level) + ",\"solvable\":" + (s.solvable ? "true" : "false");
  line += ",\"bestTime\":" + (s.solvable ? fixed(s.bestTime, 3) : std::string("null"));
  line += ",\"starTime\":" + fixed(s.starTime, 3);
  line += std::string(",\"starReachable\":") + (s.starReachable ? "true" : "false");
  line += ",\"winShare\":" + fixed(s.winShare, 3);
  line += ",\"searchSeconds\":" + fixed(s.searchSeconds, 1);
  line += ",\"input\":" + (s.solvable ? Json(inputPath).dump() : std::string("null")) + "}";
  return line;
}

std::vector<std::string> solutionProblems(const LevelSolution& s) {
  std::vector<std::string> problems;
  const std::string level = "level " + std::to_string(s.level) + ": ";
  if (!s.solvable) {
    problems.push_back(level + "no win found within the search budget");
    return problems;
  }
  const double needed = 1.15 * s.bestTime + 0.5;
  if (s.starTime < needed)
    problems.push_back(level + "the time-star countdown " + fixed(s.starTime, 3) + " s is below 1.15 x the best time " +
                       fixed(s.bestTime, 3) + " s + 0.5 s (" + fixed(needed, 3) + " s)");
  if (!s.hasStar)
    problems.push_back(level + "the level has no star pick-up");
  else if (!s.starReachable)
    problems.push_back(level + "no winning input found takes the star pick-up");
  return problems;
}

std::vector<std::string> forgivenessProblems(const std::map<int, double>& winShares) {
  // The islands the solved levels cover whole, with their median.
  std::map<int, std::vector<double>> islands;
  for (const auto& [n, share] : winShares) islands[(n - 1) / kLevelsPerIsland].push_back(share);
  std::vector<std::pair<int, double>> medians;
  for (auto& [island, shares] : islands) {
    if (shares.size() != static_cast<std::size_t>(kLevelsPerIsland)) continue;
    std::sort(shares.begin(), shares.end());
    medians.emplace_back(island + 1, (shares[kLevelsPerIsland / 2] + shares[(kLevelsPerIsland - 1) / 2]) / 2);
  }
  std::vector<std::string> problems;
  for (std::size_t i = 1; i < medians.size(); ++i) {
    if (medians[i].first != medians[i - 1].first + 1 || medians[i].second <= medians[i - 1].second + 1e-9) continue;
    problems.push_back("island " + std::to_string(medians[i].first) + ": the median win share " +
                       fixed(medians[i].second, 3) + " is above island " + std::to_string(medians[i - 1].first) +
                       "'s " + fixed(medians[i - 1].second, 3) + ": later islands must not be more forgiving");
  }
  return problems;
}

namespace {

Json toJson(const LevelSolution& s) {
  return Json{{"level", s.level},       {"solvable", s.solvable},
              {"bestTime", s.bestTime}, {"starTime", s.starTime},
              {"hasStar", s.hasStar},   {"starReachable", s.starReachable},
              {"winShare", s.winShare}, {"searchSeconds", s.searchSeconds},
              {"hasGem", s.hasGem},     {"gemRoute", s.gemRoute}};
}

LevelSolution fromJson(const Json& j) {
  LevelSolution s;
  s.level = j.value("level", 0);
  s.solvable = j.value("solvable", false);
  s.bestTime = j.value("bestTime", 0.0);
  s.starTime = j.value("starTime", 0.0);
  s.hasStar = j.value("hasStar", false);
  s.starReachable = j.value("starReachable", false);
  s.winShare = j.value("winShare", 0.0);
  s.searchSeconds = j.value("searchSeconds", 0.0);
  s.hasGem = j.value("hasGem", false);
  s.gemRoute = j.value("gemRoute", "");
  return s;
}

fs::path inputFileOf(const fs::path& dir, int level) { return dir / ("level-" + std::to_string(level) + ".jsonl"); }

// Solves a level and writes its input file; false (with `error`) when the file cannot be written.
bool solveAndWrite(const CommonOptions& common, const SolveOptions& options, int level, LevelSolution& s,
                   std::string& error) {
  s = solveLevel(common, level, options.budget, !options.gemRoutes.empty());
  if (!s.solvable) return true;
  const fs::path file = inputFileOf(options.out, level);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f << s.input;
  f.close();
  if (!f) error = "cannot write " + file.string();
  return static_cast<bool>(f);
}

// A level a child process: the game's statics are process-wide. The child writes its input
// file and hands back the solution as one JSON line on a pipe.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  int level = 0;
};

std::optional<Child> startChild(const CommonOptions& common, const SolveOptions& options, int level) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    LevelSolution s;
    std::string error;
    Json j = solveAndWrite(common, options, level, s, error) ? toJson(s) : Json{{"error", error}};
    const std::string line = j.dump() + "\n";
    std::size_t done = 0;
    while (done < line.size()) {
      const ssize_t n = ::write(fds[1], line.data() + done, line.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  return Child{pid, fds[0], level};
}

}  // namespace

int runLevelsSolve(const CommonOptions& common, const SolveOptions& options, std::ostream& out, std::ostream& err) {
  if (options.level && (options.from || options.to)) {
    err << "vantorix: levels solve: give --level or --from and --to, not both\n";
    return 2;
  }
  if (options.from.has_value() != options.to.has_value()) {
    err << "vantorix: levels solve: --from and --to go together\n";
    return 2;
  }
  if (options.from && *options.from > *options.to) {
    err << "vantorix: levels solve: --from " << *options.from << " is after --to " << *options.to << '\n';
    return 2;
  }
  std::string error;
  std::optional<std::string> text = levelFileText(common, error);
  if (!text) {
    err << "vantorix: " << error << '\n';
    return 1;
  }
  std::vector<int> levels;
  if (options.level) {
    levels.push_back(*options.level);
  } else if (options.from) {
    for (int n = *options.from; n <= *options.to; ++n) levels.push_back(n);
  } else {
    const int count = game::LevelFile::fromText(std::move(*text)).levelCount();
    for (int n = 1; n <= count; ++n) levels.push_back(n);
  }
  for (int n : levels) {
    if (std::optional<std::string> problem = levelProblem(common, n, LevelUse::Play)) {
      err << "vantorix: " << *problem << '\n';
      return 1;
    }
  }
  SolveOptions opts = options;
  std::error_code ec;
  if (opts.out.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "vantorix-solutions-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      err << "vantorix: cannot make a folder for the winning inputs under the temporary folder\n";
      return 1;
    }
    opts.out = pattern;
    err << "vantorix: winning inputs go to " << opts.out.string() << '\n';
  }
  fs::create_directories(opts.out, ec);
  if (ec || !fs::is_directory(opts.out)) {
    err << "vantorix: cannot make the folder " << opts.out.string() << (ec ? ": " + ec.message() : "") << '\n';
    return 1;
  }

  const int jobs = opts.jobs > 0 ? opts.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::map<int, std::optional<LevelSolution>> done;
  std::map<int, std::string> failures;  // level: why it has no answer
  if (jobs == 1 || levels.size() == 1) {
    for (int n : levels) {
      LevelSolution s;
      if (!solveAndWrite(common, opts, n, s, error)) failures[n] = error;
      done[n] = s;
    }
  } else {
    out.flush();
    err.flush();
    std::vector<Child> running;
    std::size_t next = 0;
    while (next < levels.size() || !running.empty()) {
      while (next < levels.size() && static_cast<int>(running.size()) < jobs) {
        std::optional<Child> c = startChild(common, opts, levels[next]);
        if (!c) {
          failures[levels[next]] = "could not start a process for it";
          done[levels[next]] = std::nullopt;
        } else {
          running.push_back(*c);
        }
        ++next;
      }
      if (running.empty()) continue;
      // Any child may end first; its pipe closes when it does.
      int status = 0;
      const pid_t ended = ::waitpid(-1, &status, WNOHANG);
      auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == ended; });
      if (ended <= 0 || it == running.end()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      Child c = *it;
      running.erase(it);
      c.pid = ended;
      std::string textBack;
      char buf[4096];
      for (ssize_t n; (n = ::read(c.fd, buf, sizeof buf)) > 0;) textBack.append(buf, static_cast<std::size_t>(n));
      ::close(c.fd);
      Json j = Json::parse(textBack, nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        failures[c.level] = "its search process ended without an answer";
        done[c.level] = std::nullopt;
      } else if (j.contains("error")) {
        failures[c.level] = j.value("error", "");
        done[c.level] = std::nullopt;
      } else {
        done[c.level] = fromJson(j);
      }
    }
  }

  bool ok = true;
  for (int n : levels) {
    LevelSolution s = done[n].value_or(LevelSolution{});
    s.level = n;
    out << solutionLine(s, inputFileOf(opts.out, n).string()) << '\n';
    if (auto f = failures.find(n); f != failures.end()) {
      err << "vantorix: level " << n << ": " << f->second << '\n';
      ok = false;
      continue;
    }
    for (const std::string& p : solutionProblems(s)) {
      err << "vantorix: " << p << '\n';
      ok = false;
    }
  }
  if (!opts.gemRoutes.empty()) {
    std::string routes;
    for (int n : levels) {
      const std::optional<LevelSolution>& s = done[n];
      if (!s || !s->hasGem) continue;
      if (s->gemRoute.empty()) {
        if (s->solvable) err << "vantorix: level " << n << ": no winning input found takes the gem\n";
        ok = false;
        continue;
      }
      routes += s->gemRoute + '\n';
    }
    std::ofstream f(opts.gemRoutes, std::ios::binary | std::ios::trunc);
    f << routes;
    f.close();
    if (!f) {
      err << "vantorix: cannot write " << opts.gemRoutes.string() << '\n';
      ok = false;
    }
  }
  std::map<int, double> shares;
  for (const auto& [n, s] : done)
    if (s) shares[n] = s->winShare;
  for (const std::string& p : forgivenessProblems(shares)) {
    err << "vantorix: " << p << '\n';
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace app
