/*
 * Plays a level headless in fixed steps under scripted input, then saves what the play scene's
 * recorder kept as a GIF. Inputs are read before the runtime is built, so a bad script ends the
 * run early. The clip comes from the recorder or, if the attempt has ended, from the end panel; it
 * goes out as PNGs if asked for and is then encoded. Exit code 3 means another game holds the data
 * folder, 1 any other reported failure.
 */
#include "app/GifRecord.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameRuntime.h"
#include "app/GifEncode.h"
#include "app/InputScript.h"
#include "app/RunInputs.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gif/GifEncoder.h"
#include "engine/gifsharing/DesktopGifSharing.h"
#include "engine/render/Png.h"
#include "game/Gameplay/GameManager.h"
#include "game/Monetisation/EndPanelController.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The simulation rate, also given to the script reader; the GIF's own rate comes from the clip.
constexpr int kFps = 60;

bool writeFrames(const engine::GifClip& clip, const fs::path& folder, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    err << "vantorix: gif record: cannot create " << folder.string() << ": " << ec.message() << '\n';
    return false;
  }
  for (std::size_t i = 0; i < clip.frameCount(); ++i) {
    char name[32];
    // Leading zeros keep name order equal to frame order up to frame-9999.png, which matters to
    // gif encode, as it sorts by name.
    std::snprintf(name, sizeof name, "frame-%04zu.png", i);
    const fs::path file = folder / name;
    std::string why;
    if (!engine::writePng(file, clip.frame(i).data(), clip.width(), clip.height(), clip.width() * 4, &why)) {
      err << "vantorix: gif record: cannot write " << file.string() << ": " << why << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

int runGifRecord(const CommonOptions& common, const GifRecordOptions& options, std::ostream& out, std::ostream& err) {
  auto inputs = readRunInputs(common, options.inputFile, kFps, options.level, LevelUse::Play, err);
  if (!inputs) return 1;

  RuntimeConfig config;
  config.common = common;
  config.headless = true;
  config.recordGif = true;
  config.gifRecorder.width = options.width;
  config.gifRecorder.height = options.height;
  // Class-wide game state, set before the runtime is built and GameScene loaded, so that both
  // start with this level and mode.
  game::GameManager::levelLoaded = options.level;
  game::GameManager::gameMode = game::GameMode::Quest;
  game::GameManager::rewardType = game::GameRewardType::OnlyCoin;
  GameRuntime runtime(config);
  if (runtime.anotherInstanceRuns()) {
    err << "vantorix: " << runtime.anotherInstanceLine() << '\n';
    return 3;
  }
  // Checked before any play, and the recorder is dereferenced after the loop on the strength of
  // it.
  if (!runtime.gifs().recorder()) {
    err << "vantorix: gif record: no off-screen picture to record from (see the log)\n";
    return 1;
  }
  runtime.loadScene("GameScene");

  const double dt = 1.0 / kFps;
  std::size_t next = 0;
  // Time is frame * dt rather than a running sum, so rounding errors don't pile up, and 1e-9 keeps
  // the last frame when the product lands just above the limit. 8 s gives 480 frames.
  for (long frame = 1; frame * dt <= options.seconds + 1e-9; ++frame) {
    // Inputs due by the end of this frame go in before it runs: t = 0.02 waits for frame 2, which
    // ends at 0.033 s. Inputs timed after the run's end are never delivered.
    const double now = frame * dt;
    while (next < inputs->size() && (*inputs)[next].t <= now + 1e-9) deliverInput(runtime, (*inputs)[next++]);
    runtime.runFrame(static_cast<float>(dt));
  }

  // Still recording, or the end panel has taken the clip already.
  std::shared_ptr<const engine::GifClip> clip;
  engine::GifRecorder& recorder = *runtime.gifs().recorder();
  if (recorder.recording()) {
    clip = recorder.stop();
  } else if (engine::Scene* scene = runtime.scenes().activeScene()) {
    if (auto* panel = scene->findObjectOfType<game::EndPanelController>(true)) clip = panel->gifClip;
  }
  if (!clip) {
    err << "vantorix: gif record: nothing was recorded in " << options.seconds << " s of level " << options.level
        << '\n';
    return 1;
  }
  // The PNGs come first, so a failure here ends the run before the GIF is encoded.
  if (options.framesOut && !writeFrames(*clip, *options.framesOut, err)) return 1;

  engine::GifEncodeOptions encode;
  encode.fps = clip->fps();
  const engine::GifEncodeResult result =
      engine::encodeGif(clip->frames(), clip->width(), clip->height(), encode, options.out);
  if (!result.ok) {
    err << "vantorix: gif record: " << result.error << '\n';
    return 1;
  }
  out << gifSummary(clip->frameCount(), clip->width(), clip->height(), result.bytes, encode.fps) << '\n';
  return 0;
}

}  // namespace app
