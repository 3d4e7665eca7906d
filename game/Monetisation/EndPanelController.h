#pragma once
// The GIF of the attempt on the end panel. When the panel shows, the play scene's
// recording stops and its clip loops there 1.1 s later. The export control checks that
// the device is online, writes the clip as "LastVantorixGif" in the data folder on a
// worker, uploads it to the GIF host and shares the address it gets back; the progress
// panel follows each stage. One export at a time, and once the file is written the clip
// is gone, so an attempt gives at most one GIF. A file that cannot be written is the
// failed stage with the clip and the export control kept, so it can be tried again.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/gifsharing/GifSharing.h"
#include "engine/routines/Routine.h"

namespace engine {
class Button;
class ClipPlayer;
class GifClip;
}  // namespace engine

namespace game {

class GifLoaderController;

class EndPanelController : public engine::Behaviour {
 public:
  engine::Handle<engine::ClipPlayer> clipPlayer;
  engine::Handle<engine::GameObject> loadingObj;
  engine::Handle<engine::Button> shareButton;
  engine::Handle<GifLoaderController> gifPanel;
  engine::Handle<engine::GameObject> shareHolder;
  std::shared_ptr<const engine::GifClip> gifClip;
  std::string giphyURL;

  static constexpr const char* kBaseName = "LastVantorixGif";
  static constexpr const char* kTags = "vantorix,ostrelstudio,mobilegame,mobilegaming";
  static constexpr float kPreviewDelay = 1.1f;

  void ExportGif();
  void ShareGiphyURL();
  void PlayGifClip();
  void OnGifExportProgress(const engine::GifClip* clip, float progress);
  void OnGifExportCompleted(const engine::GifClip* clip, const std::string& path);
  void UploadToGiphyWithProductionKey(const engine::GifUploadParameters& parameters);
  void OnGiphyUploadProgress(float progress);
  void OnGiphyUploadCompleted(const std::string& url);
  void OnGiphyUploadFailed(const std::string& error);
  // The file could not be written (disk full, no folder): the failed stage, clip kept.
  void OnGifExportFailed(const std::string& error);
  // From the tap on the export control until the upload has ended (or the probe failed).
  bool exportRunning() const { return running_; }

  void onEnable() override;
  void onDisable() override;

 private:
  engine::Routine WaitToPlay();
  engine::Routine checkInternetConnection();
  void ShowProgress(const char* stage, float progress);
  void trace(const char* what, const char* key = nullptr, const std::string& value = {});

  bool running_ = false;
  bool reachable_ = false;
  bool probing_ = false;
  int lastPercent_ = -1;
};

}  // namespace game
