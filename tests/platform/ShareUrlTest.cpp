// Sharing an address on the desktop: copied to the clipboard and said in the notice, and
// opened only while a window runs and only when it is a plain https address.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/share/ScreenshotShare.h"
#include "tests/core/LogCapture.h"

using namespace engine;

namespace {

TEST(ShareUrl, HeadlessRunsOpenNothing) {
  std::vector<std::string> opened;
  DesktopScreenshotShare share(nullptr, ::testing::TempDir(), nullptr, [&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  share.shareUrl("https://share.example.org/gifs/abc");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(share.notice(), "Link: https://share.example.org/gifs/abc") << "not copied without a window";
  EXPECT_EQ(share.noticeSerial(), 1u);
}

TEST(ShareUrl, AWindowCopiesEveryAddressAndOpensOnlyHttps) {
  // A window of SDL's dummy driver, drawn in software: never one on the desktop running the
  // tests, and no GL driver (which leaks under the sanitizers); the share only needs a window.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  std::string error;
  std::unique_ptr<Renderer> window = Renderer::createWindow({}, VX_SOURCE_DIR "/resources", &error);
  if (!window) GTEST_SKIP() << "no window with this video driver: " << error;
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://share.example.org/gifs/abc", true},
      {"http://share.example.org/gifs/abc", false},
      {"HTTPS://share.example.org/gifs/abc", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help https://share.example.org/", false},
      {"https://share.example.org/a b", false},
      {"https://share.example.org/a\nb", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    engine::testing::LogCapture log;
    std::vector<std::string> opened;
    DesktopScreenshotShare share(window.get(), ::testing::TempDir(), nullptr, [&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    share.shareUrl(c.url);
    EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, c.url);
    SDL_free(clipboard);
    EXPECT_EQ(share.notice(), std::string("Link copied: ") + c.url);
    EXPECT_EQ(log.count({"warn:", "not opening"}), c.opened ? 0 : 1);
  }
}

}  // namespace
