#pragma once
// Screenshot capture and the share sheet. captureScreen grabs what the screen shows (the
// last drawn frame) and keeps it as the captured image; shareImage hands that image on,
// shareUrl an address (an uploaded GIF's). On the desktop the picture is a PNG in the
// pictures folder, "sharing" copies its path or the address to the clipboard, notice()
// says so for the window to show, and an https address is also opened in the browser.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

class ScreenshotShare {
 public:
  virtual ~ScreenshotShare() = default;
  // `done` runs once the capture has finished, whether or not an image was taken.
  virtual void captureScreen(std::function<void()> done) = 0;
  virtual bool hasCapturedImage() const = 0;
  virtual const std::filesystem::path& capturedImage() const = 0;
  virtual void shareImage(const std::string& text) = 0;
  virtual void shareUrl(const std::string& url) = 0;

  // The last line for the player about a capture or share, and a count that changes with
  // it (the window shows it for a few seconds).
  const std::string& notice() const { return notice_; }
  uint64_t noticeSerial() const { return noticeSerial_; }

 protected:
  // Logs the line and makes it the notice.
  void say(std::string text);

 private:
  std::string notice_;
  uint64_t noticeSerial_ = 0;
};

// Takes no pictures; captureScreen only calls back.
class NullScreenshotShare final : public ScreenshotShare {
 public:
  void captureScreen(std::function<void()> done) override {
    if (done) done();
  }
  bool hasCapturedImage() const override { return false; }
  const std::filesystem::path& capturedImage() const override { return none_; }
  void shareImage(const std::string&) override {}
  void shareUrl(const std::string&) override {}

 private:
  std::filesystem::path none_;
};

// Opens an address with the desktop's handler; false when there is none to open it with.
using UrlOpener = std::function<bool(const std::string& url)>;

// xdg-open with the address as its one argument (posix_spawnp, no shell), not waited for.
UrlOpener desktopUrlOpener();

class DesktopScreenshotShare final : public ScreenshotShare {
 public:
  // `renderer` (may be null: nothing to capture) must outlive this. `localNow` gives the
  // local time in seconds since the epoch, which names the files. `openUrl` is used only
  // while a window runs; headless runs and tests leave it empty or give their own.
  DesktopScreenshotShare(Renderer* renderer, std::filesystem::path folder, std::function<double()> localNow,
                         UrlOpener openUrl = {});

  void captureScreen(std::function<void()> done) override;
  bool hasCapturedImage() const override { return !captured_.empty(); }
  const std::filesystem::path& capturedImage() const override { return captured_; }
  void shareImage(const std::string& text) override;
  // Copies the address to the clipboard and says so; opens it too when it is https.
  void shareUrl(const std::string& url) override;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  Renderer* renderer_;
  std::filesystem::path folder_;
  std::function<double()> localNow_;
  UrlOpener openUrl_;
  std::filesystem::path captured_;
};

// $XDG_PICTURES_DIR, else ~/Pictures; `fallback` when neither can be named.
std::filesystem::path picturesFolder(const std::filesystem::path& fallback);

// The window's share on the platform the program is built for: the desktop's above
// (pictures in picturesFolder(dataDir), the clipboard, https addresses opened in the
// browser) or the browser page's (WebShare.cpp: the Web Share sheet where the browser has
// one, else a download of the picture and the clipboard for an address).
std::unique_ptr<ScreenshotShare> platformScreenshotShare(Renderer* renderer, const std::filesystem::path& dataDir,
                                                         std::function<double()> localNow);

}  // namespace engine
