// The browser page's GIF package: the page starts no worker threads, so it records
// nothing (the end panel then hides its GIF area) and every request fails at once, as
// NullGifSharing's do.

#include "engine/core/Log.h"
#include "engine/gifsharing/DesktopGifSharing.h"
#include "engine/net/ConnectivityProbe.h"
#include "engine/net/GifUploader.h"
#include "engine/render/Renderer.h"

namespace engine {

struct DesktopGifSharing::Export {};

DesktopGifSharing::DesktopGifSharing(Time& time, DesktopGifSharingOptions options, GifUploadSettings settings)
    : time_(time), options_(std::move(options)), settings_(std::move(settings)) {}

DesktopGifSharing::~DesktopGifSharing() = default;

bool DesktopGifSharing::busy() const { return false; }

bool DesktopGifSharing::exportGif(std::shared_ptr<const GifClip>, const std::string&, const GifEncodeOptions&, Progress,
                                  std::function<void(const std::filesystem::path&)>, Failure failed) {
  logInfo("GIF export is not available in the browser");
  if (failed) failed("GIF export is not available in the browser");
  return true;
}

bool DesktopGifSharing::probe(std::function<void(bool)> done) {
  if (done) done(false);
  return true;
}

bool DesktopGifSharing::upload(const GifUploadParameters&, Progress, std::function<void(const std::string&)>,
                               Failure failed) {
  if (failed) failed("GIF upload is not available in the browser");
  return true;
}

void DesktopGifSharing::poll() {}
void DesktopGifSharing::pollExport() {}
void DesktopGifSharing::pollProbe() {}
void DesktopGifSharing::pollUpload() {}
void DesktopGifSharing::endOfFrame() {}

bool DesktopGifSharing::wantsFrame() const { return false; }

void DesktopGifSharing::capture(Renderer&) {}

}  // namespace engine
