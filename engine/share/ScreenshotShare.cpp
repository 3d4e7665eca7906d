#include "engine/share/ScreenshotShare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

extern char** environ;

namespace engine {

namespace fs = std::filesystem;

namespace {

// Only https goes to the browser, and nothing with spaces or control characters in it: an
// address from outside must not become a file, a program or another option of the handler.
bool openable(const std::string& url) {
  return url.size() > 8 && url.rfind("https://", 0) == 0 &&
         std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 127; });
}

}  // namespace

UrlOpener desktopUrlOpener() {
  return [](const std::string& url) {
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    posix_spawn_file_actions_t files;
    if (posix_spawn_file_actions_init(&files) != 0) return false;
    for (int fd : {0, 1, 2})
      posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed) return false;
    // The handler may stay until the browser closes; it is reaped off the main thread.
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return true;
  };
}

fs::path picturesFolder(const fs::path& fallback) {
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return fs::path(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / "Pictures";
  return fallback;
}

DesktopScreenshotShare::DesktopScreenshotShare(Renderer* renderer, fs::path folder, std::function<double()> localNow,
                                               UrlOpener openUrl)
    : renderer_(renderer), folder_(std::move(folder)), localNow_(std::move(localNow)), openUrl_(std::move(openUrl)) {}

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
  if (!openable(url)) {
    logWarn("not opening the shared address: only plain https addresses are opened");
  } else if (!openUrl_(url)) {
    logInfo("no desktop handler to open the shared address with");
  }
}

}  // namespace engine
