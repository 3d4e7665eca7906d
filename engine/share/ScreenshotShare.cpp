#include "engine/share/ScreenshotShare.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace fs = std::filesystem;

fs::path picturesFolder(const fs::path& fallback) {
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
  return fallback;
}

DesktopScreenshotShare::DesktopScreenshotShare(Renderer* renderer, fs::path folder, std::function<double()> localNow)
    : renderer_(renderer), folder_(std::move(folder)), localNow_(std::move(localNow)) {}

void DesktopScreenshotShare::say(std::string text) {
  logInfo(text);
  notice_ = std::move(text);
  ++noticeSerial_;
}

void DesktopScreenshotShare::captureScreen(std::function<void()> done) {
  captured_.clear();
  if (!renderer_) {
    logInfo("no screen to capture in a headless run");
  } else {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The local time names the picture; a second one in the same second gets a number.
    std::time_t t = static_cast<std::time_t>(std::floor(localNow_ ? localNow_() : 0.0));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path file = folder_ / ("vantorix-" + std::string(stamp) + ".png");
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
  bool copied = renderer_ && renderer_->window() && SDL_SetClipboardText(where.c_str()) == 0;
  if (!text.empty()) logInfo("share text: " + text);
  say("Screenshot saved to " + where + (copied ? " (path copied)" : ""));
}

}  // namespace engine
