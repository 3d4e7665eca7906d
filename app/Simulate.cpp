/*
 * Runs a scene at a fixed frame time and writes its trace, log lines, object dumps and closing
 * summary as JSON lines. Inputs and level are checked first; then the game's statics are set, the
 * log and trace are routed to one writer, and the runtime and scene are started. Each frame
 * delivers the inputs that are due, runs the game, then writes the dumps that are due.
 */
#include "app/Simulate.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "app/InputScript.h"
#include "app/LevelsCheck.h"
#include "app/RunInputs.h"
#include "app/TraceFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/input/InputRouter.h"
#include "game/Gameplay/ClockController.h"
#include "game/Gameplay/GameManager.h"
#include "game/common/PlayView.h"

namespace app {

using engine::Vec2;
using Json = nlohmann::ordered_json;

namespace {

// Without a GameManager the summary keeps the same keys, with a null state and false flags, so
// readers need no special case. Stars count only in a completed level: a scenario star collected
// in a lost attempt is reported as false.
Json summary(GameRuntime& rt) {
  Json s = Json::object();
  game::GameManager* gm = rt.gameManager();
  if (!gm) {
    s["state"] = nullptr;
    s["gameOver"] = false;
    s["passLevel"] = false;
    s["stars"] = Json{{"time", false}, {"bulletTime", false}, {"scenario", false}};
    s["gems"] = game::GameManager::GetGems(rt.services());  // the wallet outlives every scene
    return s;
  }
  bool won = gm->getGameState() == game::GameState::LevelCompleted;
  s["state"] = game::toString(gm->getGameState());
  s["gameOver"] = gm->gameOver;
  s["passLevel"] = gm->passLevel;
  s["stars"] = Json{{"time", won && gm->attempt().isCompleteWithStar},
                    {"bulletTime", won && gm->currentBulletTimeTrys > 0},
                    {"scenario", won && gm->scenarioStarCollected}};
  s["gems"] = game::GameManager::GetGems(rt.services());
  return s;
}

}  // namespace

int runSimulate(const CommonOptions& common, const SimulateOptions& options, std::ostream& out, std::ostream& err,
                const std::function<void(GameRuntime&)>& atEnd) {
  auto inputs = readRunInputs(common, options.inputFile, options.fps, options.level,
                              levelUseOf(options.scene, options.mode), err);
  if (!inputs) return 1;
  std::vector<ScriptedInput> script = std::move(*inputs);

  const double dt = 1.0 / options.fps;
  // The writer reads this through its lambda, so lines written while the runtime and scene start
  // carry time 0.
  double now = 0;  // real frame time of the frame being run
  TraceWriter writer(out, [&] { return now; });

  RuntimeConfig config;
  config.common = common;
  config.headless = true;
  config.mobile = options.mobile;
  config.ads = options.ads;
  // The GIF flow draws pictures only in a run that asks for it: one whose script taps the
  // end panel's export control.
  config.recordGif = std::any_of(script.begin(), script.end(), [](const ScriptedInput& in) {
    return in.kind == ScriptedInput::Kind::Click && in.text == "btnExportGif";
  });

  // The scene finds its level and mode in these statics, so they are set before it loads. Any mode
  // but "endless" means Quest, and any reward but "gem" means OnlyCoin.
  game::GameManager::levelLoaded = options.level;
  game::GameManager::gameMode = options.mode == "endless" ? game::GameMode::Endless : game::GameMode::Quest;
  game::GameManager::rewardType = options.reward == "gem" ? game::GameRewardType::Gem : game::GameRewardType::OnlyCoin;

  // The sink and the trace listener hold the writer by reference; it is declared before the
  // runtime and so outlives it.
  engine::ScopedLogSink logToTrace([&](engine::LogLevel level, std::string_view text) { writer.log(level, text); });
  config.traceListener = [&](std::string_view event, const engine::TraceFields& fields) {
    writer.write(event, fields);
  };
  GameRuntime runtime(config);
  if (runtime.anotherInstanceRuns()) {
    err << "vantorix: " << runtime.anotherInstanceLine() << '\n';
    return 3;
  }

  if (!runtime.loadScene(options.scene)) {
    err << "vantorix: no scene named " << options.scene << '\n';
    return 2;
  }

  // An explicit time wins even with untilEnd, which otherwise gets 600 seconds to reach an end.
  double limit = options.seconds ? *options.seconds : (options.untilEnd ? 600.0 : 10.0);
  std::optional<double> endedAt;
  size_t nextInput = 0, nextDump = 0;
  std::vector<double> dumps = options.dumpAt;
  std::sort(dumps.begin(), dumps.end());
  for (long frame = 1;; ++frame) {
    // Time is the frame number times dt, not a running sum, so rounding errors do not pile up. The
    // 1e-9 keeps a frame that lands on the limit: 10 seconds at 60 fps runs 600 frames.
    if (frame * dt > limit + 1e-9) break;
    now = frame * dt;
    while (nextInput < script.size() && script[nextInput].t <= now + 1e-9) deliverInput(runtime, script[nextInput++]);
    runtime.runFrame(static_cast<float>(dt));
    while (nextDump < dumps.size() && dumps[nextDump] <= now + 1e-9) {
      writer.write("dump", Json{{"objects", dumpObjects(runtime.scenes())}});
      ++nextDump;
    }
    // Only the first stop is recorded; with untilEnd the run goes on for 2 more seconds, so what
    // follows the end is traced too.
    if (game::GameManager* gm = runtime.gameManager(); gm && gm->stopCheck && !endedAt) endedAt = now;
    if (options.untilEnd && endedAt && now >= *endedAt + 2.0 - 1e-9) break;
  }
  writer.write("summary", summary(runtime));
  // Trace events raised by atEnd or by the runtime's teardown would otherwise follow the summary.
  runtime.trace().setListener(nullptr);
  if (atEnd) atEnd(runtime);
  return 0;
}

}  // namespace app
