#include "app/LevelRender.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/LevelSketch.h"
#include "app/RunInputs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Barrels/HazardController.h"
#include "game/Barrels/TweenBaseController.h"
#include "game/Gameplay/BulletController.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"
#include "game/Screens/TutorialController.h"
#include "game/scenes/Scenes.h"

namespace app {

using engine::GameObject;
using engine::Handle;
using engine::Vec2;

namespace {

constexpr int kFps = 60;
// As simulate steps: inputs are due by the double frame time, frames run the float one.
constexpr double kFrame = 1.0 / kFps;
constexpr float kDt = static_cast<float>(kFrame);
// Long enough for the slowest shipped mover's cycle; a mover that never comes back (a
// sword's thrusts) is drawn over this time.
constexpr float kMotionSeconds = 20;
// After the solution's last input, the flight it started is followed this long at most.
constexpr double kFlightSeconds = 30;
constexpr double kSolutionCap = 600;

// Every run of the render starts on a fresh profile of its own, so that one run's solved
// level cannot change what the next one builds.
CommonOptions runOptions(const CommonOptions& common, const char* folder) {
  CommonOptions c = common;
  c.dataDir = common.dataDir / folder;
  return c;
}

// The play scene of a level. A designer's run builds its gem and starts as a player who
// has seen every tutorial, so none pauses the game; a replay starts as `simulate` does
// (a fresh profile, a coin attempt), so that a script written for it plays the same.
enum class Start { Designer, AsSimulate };

std::unique_ptr<GameRuntime> startLevel(const CommonOptions& common, int level, Start start, engine::Renderer* renderer,
                                        std::ostream& err) {
  RuntimeConfig config;
  config.common = common;
  config.headless = true;
  config.renderer = renderer;
  auto runtime = std::make_unique<GameRuntime>(config);
  if (runtime->anotherInstanceRuns()) {
    err << "vantorix: " << runtime->anotherInstanceLine() << '\n';
    return nullptr;
  }
  const bool designer = start == Start::Designer;
  if (designer)
    for (const std::string* key :
         {&game::TutorialController::TUTORIAL_ONE_KEY_PREF, &game::TutorialController::TUTORIAL_TWO_KEY_PREF,
          &game::TutorialController::TUTORIAL_GEMS, &game::TutorialController::TUTORIAL_DRAG})
      runtime->prefs().setInt(*key, 1);
  game::GameManager::levelLoaded = level;
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::rewardType = designer ? game::GameRewardType::Gem : game::GameRewardType::OnlyCoin;
  runtime->loadScene(game::scenes::kGameScene);
  return runtime;
}

struct Track {
  Handle<GameObject> object;
  std::vector<Vec2> points;
  float farthest = 0;  // from the first point
  bool done = false;
};

Vec2 at(const GameObject& go) { return go.transform().position().xy(); }

// Every object a tween controller moves, stepped with no input until each has come back
// to where it started (one cycle) or the sampled time is over.
std::vector<std::vector<Vec2>> motionPaths(GameRuntime& runtime) {
  std::vector<Track> tracks;
  // A waiting clock starts its tween only once it holds the bullet; here each starts at
  // once, through its own tween, to show the path it will sweep then.
  std::vector<game::ClockController*> clocks;
  runtime.scenes().activeScene()->findObjectsOfType(clocks);
  for (game::ClockController* clock : clocks) {
    // Hazards (and portal pairs) started theirs at creation.
    if (clock->isShootingClock || dynamic_cast<game::HazardController*>(clock)) continue;
    if (auto* t = clock->getComponent<game::TweenBaseController>()) {
      t->direction = clock->arrowRotatingDirection;
      t->EnableTween();
    }
  }
  std::vector<game::TweenBaseController*> tweens;
  runtime.scenes().activeScene()->findObjectsOfType(tweens);
  tracks.reserve(tweens.size());
  for (game::TweenBaseController* t : tweens) tracks.push_back({t->gameObject(), {at(t->gameObject())}});
  const float leave = 0.05f, back = 0.02f;
  for (int frame = 0; frame < static_cast<int>(kMotionSeconds * kFps); ++frame) {
    runtime.runFrame(kDt);
    bool all = true;
    for (Track& t : tracks) {
      GameObject* go = t.object.get();
      if (t.done || !go) continue;
      all = false;
      Vec2 p = at(*go);
      if ((p - t.points.back()).length() > 1e-4f) t.points.push_back(p);
      t.farthest = std::max(t.farthest, (p - t.points.front()).length());
      if (t.farthest > leave && (p - t.points.front()).length() < back) t.done = true;
    }
    if (all) break;
  }
  std::vector<std::vector<Vec2>> paths;
  for (Track& t : tracks)
    if (t.farthest > leave) paths.push_back(std::move(t.points));
  return paths;
}

// The solution replayed: the bullet's position each frame until the attempt ends, and
// where it was at each tap.
void replaySolution(GameRuntime& runtime, const std::vector<ScriptedInput>& script, LevelSketch& sketch) {
  const double lastInput = script.empty() ? 0 : script.back().t;
  const double end = std::min(kSolutionCap, lastInput + kFlightSeconds);
  size_t next = 0;
  int pendingTaps = 0;
  Handle<GameObject> current;
  std::vector<game::BulletController*> bullets;
  for (long frame = 1; frame * kFrame <= end + 1e-9; ++frame) {
    const double now = frame * kFrame;
    while (next < script.size() && script[next].t <= now + 1e-9) {
      if (script[next].kind == ScriptedInput::Kind::Press) ++pendingTaps;
      deliverInput(runtime, script[next++]);
    }
    runtime.runFrame(kDt);
    bullets.clear();
    if (engine::Scene* scene = runtime.scenes().activeScene()) scene->findObjectsOfType(bullets);
    if (!bullets.empty()) {
      GameObject& go = bullets.front()->gameObject();
      Vec2 p = at(go);
      // A new bullet, or a jump no flight makes in a frame (a portal), starts a new piece.
      bool jumped = !sketch.bulletPaths.empty() && !sketch.bulletPaths.back().empty() &&
                    (p - sketch.bulletPaths.back().back()).length() > 0.6f;
      if (current.get() != &go || jumped || sketch.bulletPaths.empty()) sketch.bulletPaths.emplace_back();
      current = go;
      std::vector<Vec2>& piece = sketch.bulletPaths.back();
      if (piece.empty() || (p - piece.back()).length() > 1e-4f) piece.push_back(p);
      for (; pendingTaps > 0; --pendingTaps) sketch.taps.push_back(p);
    }
    game::GameManager* gm = runtime.gameManager();
    if (gm && gm->stopCheck && next >= script.size()) break;
  }
}

void describeRecords(GameRuntime& runtime, LevelSketch& sketch) {
  game::GameManager* gm = runtime.gameManager();
  if (!gm || !gm->_currentLevelData) return;
  const std::vector<game::ClockData>& records = gm->_currentLevelData->listClockData;
  for (size_t i = 0; i < records.size(); ++i) {
    const game::ClockData& r = records[i];
    LevelSketch::Placed p;
    p.index = static_cast<int>(i);
    p.type = r.clockType;
    p.position = r.position;
    p.angle = r.rotation.zAngle();
    p.scale = game::createdScale(r.scale).x;
    p.direction = r.arrowRoratingDirection;
    p.shooting = r.isShootingClock;
    sketch.placed.push_back(p);
    if (r.clockType == game::ClockType::PORTAL_ASSEMBLER && r.portals.size() >= 2)
      sketch.portalLinks.emplace_back(r.portals[0].position, r.portals[1].position);
  }
}

}  // namespace

int runLevelRender(const CommonOptions& common, const LevelRenderOptions& options, std::ostream& err) {
  // Everything read is checked before anything starts.
  auto inputs = readRunInputs(common, options.solution, kFps, options.level, LevelUse::Play, err);
  if (!inputs) return 1;

  LevelSketch sketch;
  {
    auto runtime = startLevel(runOptions(common, "motion"), options.level, Start::Designer, nullptr, err);
    if (!runtime) return 3;
    runtime->runFrame(0);
    describeRecords(*runtime, sketch);
    sketch.motionPaths = motionPaths(*runtime);
  }
  if (options.solution) {
    auto runtime = startLevel(runOptions(common, "solution"), options.level, Start::AsSimulate, nullptr, err);
    if (!runtime) return 3;
    replaySolution(*runtime, *inputs, sketch);
    // Not an error (the picture is still of use), but a path that is missing says why.
    if (sketch.bulletPaths.empty()) err << "vantorix: level " << options.level << ": the solution fired no bullet\n";
  }

  std::string error;
  std::unique_ptr<engine::Renderer> renderer =
      engine::Renderer::createOffscreen(options.width, options.height, shippedResourceRoot(), &error);
  if (!renderer) {
    err << "vantorix: cannot create the off-screen target: " << error << '\n';
    return 1;
  }
  bool saved = false;
  {
    auto runtime = startLevel(runOptions(common, "layout"), options.level, Start::Designer, renderer.get(), err);
    if (!runtime) return 3;
    // The first frame builds the level; no time passes, so nothing has moved yet.
    runtime->runFrame(0);
    // The world alone (no HUD), then the sketch over it.
    engine::RenderSystem& system = runtime->renderSystem();
    renderer->beginFrame(system.background());
    system.drawWorld(*renderer);
    drawLevelSketch(*renderer, sketch);
    renderer->endFrame();
    saved = renderer->savePng(options.out);
  }
  if (!saved) {
    err << "vantorix: cannot write " << options.out.string() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
