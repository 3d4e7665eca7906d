/*
 * Runs one export, probe or upload at a time beside the frame loop and calls back from poll on the
 * thread that calls it. An export's worker shares its state through the Export object: an atomic
 * fraction, a done flag and a cancel flag. The probe and the uploader are asked for news in the
 * same poll. poll also stamps the frame's start, which endOfFrame measures against, so it has to
 * run first in a frame.
 */
#include "engine/gifsharing/DesktopGifSharing.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/net/GifUploader.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace engine {

namespace fs = std::filesystem;

// One export on its worker: the progress as it goes and the result at the end.
struct DesktopGifSharing::Export {
  std::shared_ptr<const GifClip> clip;
  fs::path path;
  Progress progress;
  std::function<void(const fs::path&)> completed;
  Failure failed;
  // Below any real fraction, so a first report of 0 still counts as progress.
  std::atomic<float> fraction{-1};
  float reported = -1;
  // done is set after result is written; the polling side reads result only once it has seen done.
  std::atomic<bool> done{false}, cancel{false};
  GifEncodeResult result;
  std::thread worker;

  ~Export() {
    // The encoder's progress callback returns false from now on. The join must finish before the
    // members go, since the worker uses them through a raw pointer.
    cancel = true;
    if (worker.joinable()) worker.join();
  }
};

DesktopGifSharing::DesktopGifSharing(Time& time, DesktopGifSharingOptions options, GifUploadSettings settings)
    : time_(time), options_(std::move(options)), settings_(std::move(settings)) {
  if (options_.record) recorder_.emplace(options_.recorder);
}

// Defined here, where Export and the classes only declared in the header are complete, as
// unique_ptr needs to delete them.
DesktopGifSharing::~DesktopGifSharing() = default;

bool DesktopGifSharing::busy() const { return export_ || probe_ || uploading_; }

bool DesktopGifSharing::exportGif(std::shared_ptr<const GifClip> clip, const std::string& baseName,
                                  const GifEncodeOptions& options, Progress progress,
                                  std::function<void(const fs::path&)> completed, Failure failed) {
  if (busy()) return false;
  auto job = std::make_unique<Export>();
  job->clip = std::move(clip);
  job->path = options_.folder / (baseName + ".gif");
  job->progress = std::move(progress);
  job->completed = std::move(completed);
  job->failed = std::move(failed);
  // The object stays put on the heap when job moves into export_, so the worker's pointer remains
  // valid.
  Export* e = job.get();
  if (!e->clip || e->clip->frameCount() == 0) {
    e->result.error = "no recorded frames to export";
    // No worker is started; the next poll reports the failure, so the callback never runs inside
    // exportGif.
    e->done = true;
  } else {
    // options is copied, as the caller's reference may not outlive the call.
    e->worker = std::thread([e, options] {
      e->result = encodeGif(e->clip->frames(), e->clip->width(), e->clip->height(), options, e->path, [e](float f) {
        e->fraction = f;
        return !e->cancel.load();
      });
      e->done = true;
    });
  }
  export_ = std::move(job);
  return true;
}

bool DesktopGifSharing::probe(std::function<void(bool)> done) {
  if (busy()) return false;
  probe_ = std::make_unique<ConnectivityProbe>(settings_);
  probeDone_ = std::move(done);
  probe_->start();
  return true;
}

bool DesktopGifSharing::upload(const GifUploadParameters& parameters, Progress progress,
                               std::function<void(const std::string&)> completed, Failure failed) {
  if (busy()) return false;
  if (!uploader_) uploader_ = std::make_unique<GifUploader>(settings_);
  // A refused start leaves uploading_ false and the callbacks unstored, so nothing is called back.
  if (!uploader_->start(parameters.localFile, parameters.tags)) return false;
  uploading_ = true;
  uploadProgress_ = std::move(progress);
  uploadCompleted_ = std::move(completed);
  uploadFailed_ = std::move(failed);
  return true;
}

void DesktopGifSharing::poll() {
  frameStart_ = std::chrono::steady_clock::now();
  pollExport();
  pollProbe();
  pollUpload();
}

void DesktopGifSharing::pollExport() {
  if (!export_) return;
  Export& e = *export_;
  // Read before the fraction: once done is seen, the fraction read next is the last one, and it is
  // reported before completion.
  const bool finished = e.done.load();
  const float f = e.fraction.load();
  if (f > e.reported) {
    e.reported = f;
    // export_ is still set here, so a request made from a progress callback is refused.
    if (e.progress) e.progress(f);
  }
  if (!finished) return;
  if (e.worker.joinable()) e.worker.join();
  // Out of the slot first: a callback may start the next piece of work.
  std::unique_ptr<Export> job = std::move(export_);
  if (job->result.ok) {
    if (job->completed) job->completed(job->path);
  } else {
    logWarn("GIF export to " + job->path.string() + " failed: " + job->result.error);
    if (job->failed) job->failed(job->result.error);
  }
}

void DesktopGifSharing::pollProbe() {
  if (!probe_) return;
  std::optional<bool> online = probe_->poll();
  if (!online) return;
  // Cleared before the callback, so that it can start an upload straight away.
  probe_.reset();
  std::function<void(bool)> done = std::move(probeDone_);
  if (done) done(*online);
}

void DesktopGifSharing::pollUpload() {
  if (!uploading_) return;
  for (GifUploader::Event& event : uploader_->poll()) {
    switch (event.kind) {
      case GifUploader::Event::Kind::Progress:
        if (uploadProgress_) uploadProgress_(event.fraction);
        break;
      case GifUploader::Event::Kind::Completed: {
        uploading_ = false;
        auto completed = std::move(uploadCompleted_);
        if (completed) completed(event.url);
        // Leaves the loop, since the callback may have started another upload and the remaining
        // events would reach its callbacks.
        return;
      }
      case GifUploader::Event::Kind::Failed: {
        uploading_ = false;
        auto failed = std::move(uploadFailed_);
        if (failed) failed(event.error);
        return;
      }
    }
  }
}

void DesktopGifSharing::endOfFrame() {
  if (!options_.paceFrames || !busy()) return;
  // Unscaled: bullet time slows the game, not the device.
  const auto frame = std::chrono::duration<double>(time_.unscaledDeltaTime());
  const auto elapsed = std::chrono::steady_clock::now() - frameStart_;
  // With a 16 ms frame time and 5 ms spent since poll, this sleeps about 11 ms; a frame already
  // over its time does not wait.
  if (elapsed < frame) std::this_thread::sleep_for(frame - elapsed);
}

bool DesktopGifSharing::wantsFrame() const { return recorder_ && recorder_->wantsFrame(time_.unscaledTime()); }

void DesktopGifSharing::capture(Renderer& renderer) {
  if (!wantsFrame()) return;
  int w = 0, h = 0;
  // A failed read skips addFrame, so the recorder is not told of a frame it did not get.
  if (!renderer.readPixels(pixels_, w, h)) return;
  recorder_->addFrame(time_.unscaledTime(), pixels_.data(), w, h, static_cast<std::size_t>(w) * 4);
}

}  // namespace engine
