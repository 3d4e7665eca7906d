#include "app/LevelPlayout.h"

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/Barrels/DraggableBarrelController.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr double kDt = 1.0 / kPlayoutFps;
constexpr double kEps = 1e-9;

// The folder of the run's data (its analytics and lock; the profile stays in memory). In
// memory where there is /dev/shm.
class FreshDir {
 public:
  FreshDir() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                        : fs::temp_directory_path(ec);
    std::string pattern = (base / "vx-solve-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  FreshDir(const FreshDir&) = delete;
  FreshDir& operator=(const FreshDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Written as the decimals the point was chosen in, not the float's long expansion.
double decimal(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

std::string shotLine(const PlayoutShot& shot, engine::Vec2 tapPoint) {
  nlohmann::ordered_json line{{"t", std::round(shot.t * 1e6) / 1e6}};
  switch (shot.kind) {
    case PlayoutShot::Kind::Pull:
      line["drag"] = {{decimal(shot.from.x), decimal(shot.from.y)}, {decimal(shot.to.x), decimal(shot.to.y)}};
      line["duration"] = kPullSeconds;
      break;
    case PlayoutShot::Kind::Slow: line["tap"] = {decimal(shot.from.x), decimal(shot.from.y)}; break;
    case PlayoutShot::Kind::Tap: line["tap"] = {decimal(tapPoint.x), decimal(tapPoint.y)}; break;
  }
  return line.dump();
}

double shotEnd(const PlayoutShot& shot) { return shot.t + (shot.pull() ? kPullSeconds : 0.0); }

// An outcome as one line of text, for the pipe from a forked play.
std::string encode(const ShotOutcome& o) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%d %d %.9g %d %.9g %.9g %.17g %.17g %d %d", static_cast<int>(o.kind), o.clock,
                static_cast<double>(o.turn), o.draggable ? 1 : 0, static_cast<double>(o.at.x),
                static_cast<double>(o.at.y), o.endedAt, o.gameTime, o.starTaken ? 1 : 0, o.gemTaken ? 1 : 0);
  return buf;
}

ShotOutcome decode(std::istream& in) {
  ShotOutcome o;
  int kind = 0, draggable = 0, star = 0, gem = 0;
  double turn = 0, x = 0, y = 0;
  if (!(in >> kind >> o.clock >> turn >> draggable >> x >> y >> o.endedAt >> o.gameTime >> star >> gem)) return {};
  o.kind = static_cast<ShotOutcome::Kind>(std::clamp(kind, 0, 3));
  o.turn = static_cast<float>(turn);
  o.draggable = draggable != 0;
  o.at = {static_cast<float>(x), static_cast<float>(y)};
  o.starTaken = star != 0;
  o.gemTaken = gem != 0;
  return o;
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  return text;
}

// Runs `child` in a forked copy of the process, handing it the writing end of a pipe, and
// returns all it wrote. The copy ends without unwinding: nothing of this process's is torn
// down twice. Empty when no copy could be made.
std::string inForkedCopy(const std::function<void(int out)>& child) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    ::close(fds[0]);
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    child(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text = readAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return text;
}

// The profile a gem route is played on: every tutorial seen and this level's gem on offer,
// its renewal not yet due at the headless start (2026-01-01 12:00), as the routes' test
// seeds it.
void seedSeenTutorialsAndGem(engine::PreferenceStore& prefs, int level) {
  prefs.setString("LEVELS_WITH_GEMS",
                  R"({"data":[{"levelId":)" + std::to_string(level - 1) + R"(,"gemCollected":false}]})");
  prefs.setString("GEMS_TIME_KEY", "2026-01-01 17:00:00");
  for (const char* key : {"GEMS_ENABLED", "TUTORIAL2.1", "TUTORIAL_GEMS", "TUTORIAL_DRAG"}) prefs.setInt(key, 1);
}

}  // namespace

bool operator<(const PlayoutShot& a, const PlayoutShot& b) {
  return std::tie(a.t, a.kind, a.from.x, a.from.y, a.to.x, a.to.y) <
         std::tie(b.t, b.kind, b.from.x, b.from.y, b.to.x, b.to.y);
}

double tapTimeOfFrame(long frame) { return (static_cast<double>(frame) - 0.5) / kPlayoutFps; }

// One attempt in progress: the runtime, the input still to come and what the last shot
// has led to so far. It is copied by fork(), so that a copy can play on from any frame.
class LevelPlayout::Run {
 public:
  Run(const CommonOptions& common, int level, const fs::path& dir, engine::Vec2 tapPoint, bool gemAttempt)
      : tapPoint_(tapPoint) {
    RuntimeConfig config;
    config.common = common;
    config.common.dataDir = dir;
    config.headless = true;
    config.memoryProfile = true;
    game::GameManager::levelLoaded = level;
    game::GameManager::gameMode = game::GameMode::Quest;
    game::GameManager::rewardType = gemAttempt ? game::GameRewardType::Gem : game::GameRewardType::OnlyCoin;
    config.traceListener = [this](std::string_view event, const engine::TraceFields& fields) {
      if (!watching_ || outcome_.kind != ShotOutcome::Kind::None) return;
      if (event == "sound" && fields.value("cue", "") == "hitUnNormalClock") hitClock_ = true;
      if (event == "GameStateChanged") {
        const std::string state = fields.value("new", "");
        if (state == "LevelCompleted") ended_ = won_ = true;
        if (state == "GameOver") ended_ = true;
      }
    };
    if (gemAttempt)
      config.seedProfile = [level](engine::PreferenceStore& prefs) { seedSeenTutorialsAndGem(prefs, level); };
    runtime_ = std::make_unique<GameRuntime>(config);
    ok_ = !runtime_->anotherInstanceRuns() && runtime_->loadScene("GameScene");
    if (engine::Scene* scene = ok_ ? runtime_->scenes().activeScene() : nullptr)
      tutorialOk_ = scene->find("btnTutorialOk", true);
  }

  bool ok() const { return ok_; }

  void add(const PlayoutShot& shot) {
    inputs_.push_back({shot.t, shotLine(shot, tapPoint_)});
    std::vector<ScriptedInput> parsed = parseInputScript(inputs_.back().line, kPlayoutFps).inputs;
    script_.insert(script_.end(), parsed.begin(), parsed.end());
    std::stable_sort(script_.begin() + static_cast<std::ptrdiff_t>(next_), script_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.t < b.t; });
  }

  // Plays frames until the next one is the one an input at `t` is delivered in.
  void advanceTo(double t) {
    while ((frame_ + 1) * kDt + kEps < t && step()) {
    }
  }

  // Watches the shot starting at `lastShot` and plays until its outcome or `limit`.
  ShotOutcome finish(double lastShot, double limit) {
    lastShot_ = lastShot;
    while ((frame_ + 1) * kDt <= limit + kEps && step()) {
    }
    return outcome_;
  }

  std::vector<PlayoutInput>& inputs() { return inputs_; }

 private:
  // One frame; false once the outcome is known.
  bool step() {
    const long frame = ++frame_;
    const double now = static_cast<double>(frame) * kDt;
    if (clickFrame_ == frame) {
      inputs_.push_back({tapTimeOfFrame(frame),
                         nlohmann::ordered_json{{"t", tapTimeOfFrame(frame)}, {"click", "btnTutorialOk"}}.dump()});
      ScriptedInput click;
      click.kind = ScriptedInput::Kind::Click;
      click.text = "btnTutorialOk";
      deliverInput(*runtime_, click);
    }
    while (next_ < script_.size() && script_[next_].t <= now + kEps) deliverInput(*runtime_, script_[next_++]);
    watching_ = watching_ || now >= lastShot_ - kEps;
    runtime_->runFrame(static_cast<float>(kDt));

    engine::Scene* scene = runtime_->scenes().activeScene();
    if (frame == 1 && scene) {
      std::vector<game::ClockController*> clocks;
      scene->findObjectsOfType(clocks, true);
      for (game::ClockController* c : clocks)
        clockIndex_.emplace(&c->gameObject(), static_cast<int>(clockIndex_.size()));
    }
    if (tutorialShows()) clickFrame_ = frame + 1;

    game::GameManager* gm = runtime_->gameManager();
    if (ended_) {
      outcome_.kind = won_ ? ShotOutcome::Kind::Won : ShotOutcome::Kind::Failed;

    } else if (hitClock_ && scene) {
      outcome_.kind = ShotOutcome::Kind::Clock;
      std::vector<game::ClockController*> clocks;
      scene->findObjectsOfType(clocks);
      for (game::ClockController* c : clocks) {
        if (!c->isShootingClock) continue;
        auto found = clockIndex_.find(&c->gameObject());
        outcome_.clock = found == clockIndex_.end() ? -1 : found->second;
        if (auto* tween = c->gameObject().getComponent<game::TweenBaseController>())
          outcome_.turn = tween->rotationSpeed;
        outcome_.at = c->transform().position().xy();
        // A draggable barrel rests where it took the bullet; the pull starts on it.
        outcome_.draggable = dynamic_cast<game::DraggableBarrelController*>(c) != nullptr;
      }
    }
    if (outcome_.kind == ShotOutcome::Kind::None) return true;
    outcome_.starTaken = gm && gm->scenarioStarCollected;
    outcome_.gemTaken = gm && gm->gemCollected;
    outcome_.endedAt = now;
    outcome_.gameTime = runtime_->time().time();
    return false;
  }

  // The tutorial's OK button is up (found once; the UI is asked only if it was not).
  bool tutorialShows() {
    if (tutorialOk_) return tutorialOk_->activeInHierarchy();
    return runtime_->ui().elementCentre("btnTutorialOk").has_value();
  }

  engine::Vec2 tapPoint_;
  std::unique_ptr<GameRuntime> runtime_;
  bool ok_ = false;
  engine::GameObject* tutorialOk_ = nullptr;
  std::vector<ScriptedInput> script_;
  std::size_t next_ = 0;
  std::vector<PlayoutInput> inputs_;
  std::map<const engine::GameObject*, int> clockIndex_;
  long frame_ = 0, clickFrame_ = -1;
  double lastShot_ = std::numeric_limits<double>::infinity();
  bool watching_ = false, hitClock_ = false, ended_ = false, won_ = false;
  ShotOutcome outcome_;
};

// The runtime at its first frame, which every play is forked from; never played itself.
struct LevelPlayout::Zygote {
  FreshDir dir;
  std::unique_ptr<Run> run;
};

LevelPlayout::LevelPlayout(CommonOptions common, int level, engine::Vec2 tapPoint, bool gemAttempt)
    : common_(std::move(common)), level_(level), tapPoint_(tapPoint), gemAttempt_(gemAttempt) {}

LevelPlayout::~LevelPlayout() = default;

bool LevelPlayout::ready() {
  if (!zygote_) {
    zygote_ = std::make_unique<Zygote>();
    if (!zygote_->dir.path().empty()) {
      engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
      zygote_->run = std::make_unique<Run>(common_, level_, zygote_->dir.path(), tapPoint_, gemAttempt_);
    }
  }
  return zygote_->run && zygote_->run->ok();
}

std::string LevelPlayout::script(const std::vector<PlayoutInput>& inputs) {
  std::vector<PlayoutInput> sorted = inputs;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const PlayoutInput& a, const PlayoutInput& b) { return a.t < b.t; });
  std::string text;
  for (const PlayoutInput& in : sorted) text += in.line + '\n';
  return text;
}

ShotOutcome LevelPlayout::play(const std::vector<PlayoutShot>& shots, double follow,
                               std::vector<PlayoutInput>* inputs) {
  ++runs_;
  if (!ready()) return {};
  const std::string text = inForkedCopy([&](int out) {
    Run& run = *zygote_->run;
    for (const PlayoutShot& s : shots) run.add(s);
    const double last = shots.empty() ? 0.0 : shots.back().t;
    const ShotOutcome o = run.finish(last, (shots.empty() ? 0.0 : shotEnd(shots.back())) + follow);
    std::string answer = encode(o) + '\n';
    for (const PlayoutInput& in : run.inputs()) answer += std::to_string(in.t) + ' ' + in.line + '\n';
    writeAll(out, answer);
  });

  std::istringstream in(text);
  const ShotOutcome outcome = decode(in);
  if (inputs) {
    inputs->clear();
    std::string line;
    std::getline(in, line);  // the rest of the outcome's line
    while (std::getline(in, line)) {
      const std::size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      inputs->push_back({std::strtod(line.c_str(), nullptr), line.substr(space + 1)});
    }
  }
  return outcome;
}

std::vector<ShotOutcome> LevelPlayout::sweep(const std::vector<PlayoutShot>& prefix,
                                             const std::vector<PlayoutShot>& last, double follow, Deadline deadline) {
  runs_ += static_cast<long>(last.size());
  if (!ready() || last.empty()) return {};
  // The prefix is played once in the copy; each last shot is played by a copy of that one,
  // forked at the frame the shot starts in, which writes its outcome to the same pipe.
  const std::string text = inForkedCopy([&](int out) {
    Run& run = *zygote_->run;
    for (const PlayoutShot& s : prefix) run.add(s);
    for (std::size_t i = 0; i < last.size(); ++i) {
      if (std::chrono::steady_clock::now() >= deadline) break;
      run.advanceTo(last[i].t);
      const pid_t one = ::fork();
      if (one < 0) break;
      if (one == 0) {
        run.add(last[i]);
        const ShotOutcome o = run.finish(last[i].t, shotEnd(last[i]) + follow);
        writeAll(out, std::to_string(i) + ' ' + encode(o) + '\n');
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(one, &status, 0);
    }
  });

  std::vector<ShotOutcome> outcomes;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream one(line);
    std::size_t i = 0;
    if (!(one >> i) || i >= last.size()) continue;
    if (outcomes.size() <= i) outcomes.resize(i + 1);
    outcomes[i] = decode(one);
  }
  return outcomes;
}

}  // namespace app
