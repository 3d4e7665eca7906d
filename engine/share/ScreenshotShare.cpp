/*
 * Saves the screen as a PNG named after the local time and tells the player where a picture or
 * link went. A capture sets captured_, which shareImage then reads, so sharing a picture needs a
 * successful capture first. Player messages go through say, which logs them and updates the
 * notice; an address passes openable before it reaches the opener.
 */
#include "engine/share/ScreenshotShare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Only https goes to the browser, and nothing with spaces or control characters in it: an
// address from outside must not become a file, a program or another option of the handler.
bool openable(const std::string& url) {
  // The prefix is 8 characters, so at least one must follow it. The cast keeps UTF-8 bytes from
  // turning negative and passing for control characters.
  return url.size() > 8 && url.rfind("https://", 0) == 0 &&
         std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; });
}

}  // namespace

DesktopScreenshotShare::DesktopScreenshotShare(Renderer* renderer, fs::path folder, std::function<double()> localNow,
                                               UrlOpener openUrl)
    : renderer_(renderer), folder_(std::move(folder)), localNow_(std::move(localNow)), openUrl_(std::move(openUrl)) {}

void ScreenshotShare::say(std::string text) {
  logInfo(text);
  notice_ = std::move(text);
  ++noticeSerial_;
}

void DesktopScreenshotShare::captureScreen(std::function<void()> done) {
  // Cleared first, so a failed capture cannot leave shareImage offering the previous picture.
  captured_.clear();
  if (!renderer_) {
    logInfo("no screen to capture in a headless run");
  } else {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The local time names the picture; a second one in the same second gets a number.
    std::time_t t = static_cast<std::time_t>(std::floor(localNow_ ? localNow_() : 0.0));
    std::tm tm{};
    // localNow_ has the zone offset in it already; localtime_r would add it twice.
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path file = folder_ / ("vantorix-" + std::string(stamp) + ".png");
    // With the plain name and "-2" taken, the picture becomes "-3".
    for (int n = 2; fs::exists(file, ec) && n < 100; ++n)
      file = folder_ / ("vantorix-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    if (renderer_->savePng(file)) {
      captured_ = file;
    } else {
      say("The screenshot could not be saved in " + folder_.string());
    }
  }
  if (done) done();
}

void DesktopScreenshotShare::shareImage(const std::string& text) {
  if (captured_.empty()) return;
  std::string where = captured_.string();
  bool copied = renderer_ && renderer_->setClipboardText(where);
  if (!text.empty()) logInfo("share text: " + text);
  say("Screenshot saved to " + where + (copied ? " (path copied)" : ""));
}

void DesktopScreenshotShare::shareUrl(const std::string& url) {
  if (url.empty()) return;
  const bool window = renderer_ && renderer_->window();
  const bool copied = window && renderer_->setClipboardText(url);
  say((copied ? "Link copied: " : "Link: ") + url);
  if (!window || !openUrl_) return;
  // Checked after the notice: a refused address is still copied and shown, just not opened.
  if (!openable(url)) {
    logWarn("not opening the shared address: only plain https addresses are opened");
  } else if (!openUrl_(url)) {
    logInfo("no desktop handler to open the shared address with");
  }
}

}  // namespace engine
