// The browser page's share: a screenshot is the canvas as a PNG in the page's memory,
// handed to the Web Share sheet where the browser has one for files, else downloaded; an
// address goes to the share sheet, else to the clipboard. The browser's answers come
// later (the player may cancel the sheet), so the notice says what was offered, not what
// the player did with it.

#include <emscripten.h>

#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/share/ScreenshotShare.h"

// clang-format off
// 1: offered to the share sheet, 2: downloaded, 0: neither could be done.
EM_JS(int, vx_share_picture, (const char* pathText, const char* nameText, const char* textText), {
  var path = UTF8ToString(pathText);
  var name = UTF8ToString(nameText);
  var text = UTF8ToString(textText);
  var bytes;
  try { bytes = FS.readFile(path); } catch (e) { return 0; }
  var blob = new Blob([bytes], { type: "image/png" });
  var file = typeof File == "function" ? new File([blob], name, { type: "image/png" }) : null;
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], text: text }).catch(function() {});
    return 1;
  }
  var link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  return 2;
});

EM_JS(void, vx_share_address, (const char* urlText), {
  var url = UTF8ToString(urlText);
  if (navigator.share) {
    navigator.share({ url: url }).catch(function() {});
  } else if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(url).catch(function() {});
  }
});
// clang-format on

namespace engine {

namespace fs = std::filesystem;

namespace {

class WebScreenshotShare final : public ScreenshotShare {
 public:
  WebScreenshotShare(Renderer* renderer, std::function<double()> localNow)
      : renderer_(renderer), localNow_(std::move(localNow)) {}

  void captureScreen(std::function<void()> done) override {
    // Only the last picture stays in the page's memory.
    std::error_code ec;
    if (!captured_.empty()) fs::remove(captured_, ec);
    captured_.clear();
    // The local time names the picture the player gets.
    std::time_t t = static_cast<std::time_t>(std::floor(localNow_ ? localNow_() : 0.0));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char name[48];
    std::strftime(name, sizeof name, "vantorix-%Y%m%d-%H%M%S.png", &tm);
    // Outside the data folder: the picture is not kept with the profile.
    const fs::path file = fs::path("/tmp") / name;
    if (renderer_ && renderer_->savePng(file)) {
      captured_ = file;
    } else {
      say("The screenshot could not be taken");
    }
    if (done) done();
  }

  bool hasCapturedImage() const override { return !captured_.empty(); }
  const fs::path& capturedImage() const override { return captured_; }

  void shareImage(const std::string& text) override {
    if (captured_.empty()) return;
    const int how = vx_share_picture(captured_.c_str(), captured_.filename().c_str(), text.c_str());
    const std::string name = captured_.filename().string();
    if (how == 1) {
      say("Screenshot ready to share");
    } else if (how == 2) {
      say("Screenshot downloaded as " + name);
    } else {
      say("The screenshot could not be shared");
    }
  }

  void shareUrl(const std::string& url) override {
    if (url.empty()) return;
    vx_share_address(url.c_str());
    say("Link: " + url);
  }

 private:
  Renderer* renderer_;
  std::function<double()> localNow_;
  fs::path captured_;
};

}  // namespace

std::unique_ptr<ScreenshotShare> platformScreenshotShare(Renderer* renderer, const fs::path&,
                                                         std::function<double()> localNow) {
  return std::make_unique<WebScreenshotShare>(renderer, std::move(localNow));
}

}  // namespace engine
