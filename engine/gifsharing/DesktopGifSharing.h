#pragma once
// The desktop's GIF package. The recorder takes a frame from the renderer when one is due
// (capture() is drawn last, after the canvas); export runs encodeGif on a worker thread;
// the probe and the upload are vx_net's. poll() hands their results to the callbacks once
// a frame, at its start. Headless runs are paced: while work runs, each frame lasts at
// least its frame time of real time, as a phone's would, so game time and the worker's
// time agree and the work ends within the seconds it would take on the device.
// The browser page's build of this class (WebGifSharing.cpp) records nothing and fails
// every request at once: the page has no worker threads.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/gifsharing/GifSharing.h"
#include "engine/net/GifUploadSettings.h"
#include "engine/time/FrameSystem.h"

namespace engine {

class ConnectivityProbe;
class GifUploader;
class Renderer;
class Time;

struct DesktopGifSharingOptions {
  std::filesystem::path folder;  // where exported GIFs go (the data folder)
  GifRecorderSettings recorder;
  bool record = true;       // false: recorder() is null
  bool paceFrames = false;  // headless: frames wait for the workers, see above
};

class DesktopGifSharing final : public GifSharing, public FrameSystem {
 public:
  DesktopGifSharing(Time& time, DesktopGifSharingOptions options, GifUploadSettings settings);
  ~DesktopGifSharing() override;  // cancels and joins the workers
  DesktopGifSharing(const DesktopGifSharing&) = delete;
  DesktopGifSharing& operator=(const DesktopGifSharing&) = delete;

  GifRecorder* recorder() override { return recorder_ ? &*recorder_ : nullptr; }
  bool exportGif(std::shared_ptr<const GifClip> clip, const std::string& baseName, const GifEncodeOptions& options,
                 Progress progress, std::function<void(const std::filesystem::path& path)> completed,
                 Failure failed) override;
  bool probe(std::function<void(bool online)> done) override;
  bool upload(const GifUploadParameters& parameters, Progress progress,
              std::function<void(const std::string& url)> completed, Failure failed) override;
  std::string sourcePage() const override { return settings_.sourcePage; }
  // An export, probe or upload is running.
  bool busy() const;

  // Whether the recorder wants the frame about to be drawn (headless runs draw only then).
  bool wantsFrame() const;
  // Takes the frame drawn so far into the recorder when one is due.
  void capture(Renderer& renderer);

  // Frame hooks: results are handed out as a frame starts; pacing at its end.
  void input() override { poll(); }
  void endOfFrame() override;
  void poll();

 private:
  struct Export;
  void pollExport();
  void pollProbe();
  void pollUpload();

  Time& time_;
  DesktopGifSharingOptions options_;
  GifUploadSettings settings_;
  std::optional<GifRecorder> recorder_;
  std::vector<std::uint8_t> pixels_;  // the frame read back, reused

  std::unique_ptr<Export> export_;
  std::unique_ptr<ConnectivityProbe> probe_;
  std::function<void(bool)> probeDone_;
  std::unique_ptr<GifUploader> uploader_;
  bool uploading_ = false;
  Progress uploadProgress_;
  std::function<void(const std::string&)> uploadCompleted_;
  Failure uploadFailed_;
  std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
};

}  // namespace engine
