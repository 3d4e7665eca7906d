/*
 * Takes the recorded clip when the end panel opens, previews it, and on request saves it as a GIF,
 * uploads it to Giphy and shares the link. An export runs as a chain: ExportGif starts a routine
 * that probes the connection and begins the save, and from there each stage is started by the
 * completion callback of the one before. running_ spans the whole chain and is cleared at each of
 * its ends, which is what lets a new export begin. The callbacks hold handles, so they do nothing
 * once the panel is destroyed.
 */
#include "game/Monetisation/EndPanelController.h"

#include "engine/alerts/NativeAlerts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Trace.h"
#include "engine/gif/GifRecorder.h"
#include "engine/routines/RoutineRunner.h"
#include "engine/share/ScreenshotShare.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipPlayer.h"
#include "game/Monetisation/GifLoaderController.h"
#include "game/Monetisation/GifRecorderController.h"

namespace game {

using engine::Handle;
using engine::Routine;
using engine::startRoutine;

namespace {

void show(engine::GameObject* object, bool on) {
  if (object) object->setActive(on);
}

}  // namespace

// Takes at most one extra field; events that need a stage as well are emitted directly by their
// callers.
void EndPanelController::trace(const char* what, const char* key, const std::string& value) {
  engine::Trace& t = *services().trace;
  if (!t.enabled()) return;
  engine::TraceFields f{{"what", what}};
  if (key) f[key] = value;
  t.emit("gif", f);
}

void EndPanelController::onEnable() {
  GifRecorderController* recorder = GifRecorderController::Instance();
  if (!recorder) return;
  // Stopping the recorder hands over the clip that both the preview and the export use.
  if (engine::GifRecorder* r = recorder->GifRecorder()) gifClip = r->stop();
  startRoutine(*this, WaitToPlay());
}

// Only the probe is reset here. A save or upload proceeds through callbacks rather than the
// routine, so running_ stays set until one of them reports the end.
void EndPanelController::onDisable() {
  // The preview lets its frames go with the panel; an export running keeps its own.
  if (engine::ClipPlayer* player = clipPlayer.get()) player->stop();
  // The routine waiting for the probe stops with the panel: nothing more will run.
  if (probing_) probing_ = running_ = false;
}

Routine EndPanelController::WaitToPlay() {
  co_await engine::WaitForSeconds{kPreviewDelay};
  PlayGifClip();
}

void EndPanelController::PlayGifClip() {
  // Nothing was recorded (a run that draws nothing): no preview and nothing to export.
  if (!gifClip) {
    show(shareHolder.get(), false);
    return;
  }
  // Shown again here because the end of an upload hides it, and the panel may be opened again with
  // a new clip.
  if (engine::Button* b = shareButton.get()) b->gameObject().setActive(true);
  if (engine::ClipPlayer* player = clipPlayer.get()) {
    player->gameObject().setActive(true);
    player->play(gifClip, 0, true);
  }
  show(loadingObj.get(), false);
  trace("preview");
}

void EndPanelController::ExportGif() {
  // One export at a time; and none once the clip has been written.
  if (running_ || !gifClip) return;
  // Set before the routine starts, so a second tap during the probe is already refused.
  running_ = true;
  startRoutine(*this, checkInternetConnection());
}

Routine EndPanelController::checkInternetConnection() {
  reachable_ = false;
  // Raised before the probe is sent: an answer that came at once would otherwise be overwritten
  // and the wait below would not end.
  probing_ = true;
  trace("probe");
  Handle<EndPanelController> self(this);
  const bool sent = services().gifs->probe([self](bool online) {
    if (!self) return;
    self->reachable_ = online;
    self->probing_ = false;
  });
  if (!sent) {
    // No answer will come for a probe that was not sent, so both flags are cleared to let a later
    // tap try again.
    probing_ = running_ = false;
    co_return;
  }
  while (probing_) co_await engine::NextFrame{};
  if (!reachable_) {
    // The clip is kept when offline, so the player can try again once connected.
    running_ = false;
    trace("failed", "error", "offline");
    services().alerts->show({"Ups..", "Unable to find a internet connection.", {"Ok"}, {}});
    co_return;
  }
  if (GifLoaderController* panel = gifPanel.get()) {
    panel->gameObject().setActive(true);
    panel->ShowProgress(0);
    panel->DoAnimation(GifLoadAnimationType::Save, services().localization->translate("Game/GIF_Save"));
  }
  // No percentage equals -1, so the first progress report is traced even at 0.
  lastPercent_ = -1;
  engine::GifEncodeOptions options;
  options.fps = gifClip->fps();
  options.loopCount = 0;
  options.quality = 80;
  // Serves only as an identity: onEnable may put another clip in gifClip while this one is being
  // written, and completion compares the two. It is not dereferenced.
  const engine::GifClip* clip = gifClip.get();
  const bool started = services().gifs->exportGif(
      gifClip, kBaseName, options,
      [self, clip](float f) {
        if (self) self->OnGifExportProgress(clip, f);
      },
      [self, clip](const std::filesystem::path& path) {
        if (self) self->OnGifExportCompleted(clip, path.string());
      },
      [self](const std::string& error) {
        if (self) self->OnGifExportFailed(error);
      });
  // A refused export is handled like a failed one, which clears running_ and shows the failure on
  // the panel.
  if (!started) OnGifExportFailed("another GIF is being exported");
}

void EndPanelController::ShowProgress(const char* stage, float progress) {
  if (GifLoaderController* panel = gifPanel.get()) panel->ShowProgress(progress);
  const int percent = gifProgressPercent(progress);
  // The panel gets each report, but the trace gets one event per change of percentage: several
  // reports within the same percent give a single line.
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  engine::Trace& t = *services().trace;
  if (t.enabled()) t.emit("gif", {{"what", "progress"}, {"stage", stage}, {"percent", percent}});
}

void EndPanelController::OnGifExportProgress(const engine::GifClip*, float progress) { ShowProgress("save", progress); }

// The end of the save starts the upload, and running_ stays set across both, so no second export
// can begin in between.
void EndPanelController::OnGifExportCompleted(const engine::GifClip* clip, const std::string& path) {
  engine::logInfo("A GIF image has been created at " + path);
  trace("exported", "path", path);
  // Drops the clip only if it is still the one that was written; a newer recording keeps its
  // preview and can be exported.
  if (clip && clip == gifClip.get()) {
    // The frames go: the preview stops and cannot be exported a second time.
    if (engine::ClipPlayer* player = clipPlayer.get()) player->stop();
    gifClip.reset();
  }
  show(shareHolder.get(), false);
  engine::GifUploadParameters parameters;
  parameters.localFile = path;
  parameters.tags = kTags;
  parameters.sourcePostUrl = services().gifs->sourcePage();
  parameters.hidden = false;
  // The upload counts from 0 again, and its first percentage must be traced even if it equals the
  // last one of the save.
  lastPercent_ = -1;
  UploadToGiphyWithProductionKey(parameters);
  if (GifLoaderController* panel = gifPanel.get()) {
    panel->ShowProgress(0);
    panel->DoAnimation(GifLoadAnimationType::Upload, services().localization->translate("Game/GIF_Upload"));
  }
}

void EndPanelController::UploadToGiphyWithProductionKey(const engine::GifUploadParameters& parameters) {
  Handle<EndPanelController> self(this);
  const bool started = services().gifs->upload(
      parameters,
      [self](float f) {
        if (self) self->OnGiphyUploadProgress(f);
      },
      [self](const std::string& url) {
        if (self) self->OnGiphyUploadCompleted(url);
      },
      [self](const std::string& error) {
        if (self) self->OnGiphyUploadFailed(error);
      });
  // The callbacks are not relied on when the upload is refused; the failure is reported here so
  // that running_ is cleared.
  if (!started) OnGiphyUploadFailed("another GIF is being uploaded");
}

void EndPanelController::OnGiphyUploadProgress(float progress) { ShowProgress("upload", progress); }

void EndPanelController::OnGiphyUploadCompleted(const std::string& url) {
  engine::logInfo("The GIF image has been uploaded successfully to Giphy at " + url);
  running_ = false;
  // Stored before ShareGiphyURL is called, which reads it and does nothing while it is empty.
  giphyURL = url;
  trace("uploaded", "url", url);
  if (GifLoaderController* panel = gifPanel.get())
    panel->DoAnimation(GifLoadAnimationType::Close, services().localization->translate("Game/GIF_UploadDone"));
  if (engine::Button* b = shareButton.get()) b->gameObject().setActive(false);
  ShareGiphyURL();
}

void EndPanelController::OnGiphyUploadFailed(const std::string& error) {
  engine::logWarn("Uploading to Giphy has failed with error: " + error);
  running_ = false;
  engine::Trace& t = *services().trace;
  if (t.enabled()) t.emit("gif", {{"what", "failed"}, {"stage", "upload"}, {"error", error}});
  if (GifLoaderController* panel = gifPanel.get())
    panel->DoAnimation(GifLoadAnimationType::Fail, services().localization->translate("Game/GIF_UploadFail"));
  if (engine::Button* b = shareButton.get()) b->gameObject().setActive(false);
}

// Unlike a failed upload, this leaves the clip and the share button alone, so the export can be
// tried again.
void EndPanelController::OnGifExportFailed(const std::string& error) {
  running_ = false;
  engine::Trace& t = *services().trace;
  if (t.enabled()) t.emit("gif", {{"what", "failed"}, {"stage", "save"}, {"error", error}});
  if (GifLoaderController* panel = gifPanel.get())
    panel->DoAnimation(GifLoadAnimationType::Fail, services().localization->translate("Game/GIF_SaveFail"));
}

void EndPanelController::ShareGiphyURL() {
  // Empty until an upload has succeeded; afterwards the same link can be shared again without
  // another upload.
  if (giphyURL.empty()) return;
  services().share->shareUrl(giphyURL);
  trace("shared", "url", giphyURL);
}

}  // namespace game
