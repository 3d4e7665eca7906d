#pragma once
// The platform's GIF package: the recorder of the play scene's attempts, export of a clip
// as a GIF file on a worker thread, the connectivity probe and the upload to the GIF host.
// Every callback runs on the main thread, between frames, in the order things happened.
// One piece of work at a time: a request while another runs is refused (false) and nothing
// of it is called back.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/gif/GifEncoder.h"
#include "engine/gif/GifRecorder.h"

namespace engine {

// What is sent with an upload; the account and key are the package's own settings.
struct GifUploadParameters {
  std::filesystem::path localFile;
  std::string sourceImageUrl;  // none: the file is sent
  std::string tags;
  std::string sourcePostUrl;
  bool hidden = false;
};

class GifSharing {
 public:
  using Progress = std::function<void(float fraction)>;
  using Failure = std::function<void(const std::string& error)>;

  virtual ~GifSharing() = default;

  // Records what the screen shows; null where nothing is drawn (headless runs that asked
  // for no pictures).
  virtual GifRecorder* recorder() = 0;

  // Writes `clip` as `<folder>/<baseName>.gif`. `completed` gets the file's path; a file
  // that cannot be written is `failed` with nothing left at the path.
  virtual bool exportGif(std::shared_ptr<const GifClip> clip, const std::string& baseName,
                         const GifEncodeOptions& options, Progress progress,
                         std::function<void(const std::filesystem::path& path)> completed, Failure failed) = 0;
  // A plain request to the probe address: `done(true)` when anything answered.
  virtual bool probe(std::function<void(bool online)> done) = 0;
  virtual bool upload(const GifUploadParameters& parameters, Progress progress,
                      std::function<void(const std::string& url)> completed, Failure failed) = 0;
  // The source page the uploads name (a setting).
  virtual std::string sourcePage() const = 0;
};

// Records nothing; every request fails at once (called back on the next frame's poll or
// at once: there is no frame loop here, so at once).
class NullGifSharing final : public GifSharing {
 public:
  GifRecorder* recorder() override { return nullptr; }
  bool exportGif(std::shared_ptr<const GifClip>, const std::string&, const GifEncodeOptions&, Progress,
                 std::function<void(const std::filesystem::path&)>, Failure failed) override {
    if (failed) failed("GIF export is not available here");
    return true;
  }
  bool probe(std::function<void(bool)> done) override {
    if (done) done(false);
    return true;
  }
  bool upload(const GifUploadParameters&, Progress, std::function<void(const std::string&)>, Failure failed) override {
    if (failed) failed("GIF upload is not available here");
    return true;
  }
  std::string sourcePage() const override { return {}; }
};

}  // namespace engine
