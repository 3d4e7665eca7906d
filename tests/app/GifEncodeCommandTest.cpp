// `vantorix gif encode` on folders of PNG frames: the GIF it writes, and the cases it must
// refuse with one line, an exit code and no file.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/app/CommandRun.h"
#include "tests/core/TestDir.h"
#include "tests/gif/GifFixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with an empty `frames` subfolder and removes the whole tree
// afterwards, so the output file a test looks for can only come from its own run.
class GifEncodeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vx::testing::freshTestDir("vx-gif-cmd");
    fs::create_directories(dir_ / "frames");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The surface borrows the frame's pixels instead of copying them, so `rgba` must outlive it and
  // hold width * 4 bytes a row for `height` rows. SDL takes a non-const pointer, hence the cast;
  // saving only reads the pixels. A failed assertion here returns from this helper only, and the
  // calling test carries on.
  static void savePng(const gif_test::Frame& rgba, int width, int height, const fs::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }

  fs::path dir_;
};

}  // namespace

TEST_F(GifEncodeCommandTest, EncodesTheFolderInNameOrder) {
  const std::vector<gif_test::Frame> frames = gif_test::movingShapes(64, 48, 3);
  // Written out of order, beside a file that is not a frame.
  savePng(frames[2], 64, 48, dir_ / "frames" / "0003.png");
  savePng(frames[0], 64, 48, dir_ / "frames" / "0001.png");
  // The upper-case extension must count as a PNG too: the run below expects three frames, while
  // notes.txt is passed over.
  savePng(frames[1], 64, 48, dir_ / "frames" / "0002.PNG");
  std::ofstream(dir_ / "frames" / "notes.txt") << "not a frame";
  const fs::path out = dir_ / "clip.gif";

  const app_test::CommandRun run = app_test::vantorix(
      {"gif", "encode", "--frames", (dir_ / "frames").string(), "--fps", "15", "--out", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // GIF delays are whole hundredths of a second, so a frame at 15 fps (6.67 hundredths) lasts 7,
  // and three frames last 0.21 s rather than 0.20.
  EXPECT_EQ(run.out, "frames 3, size 64x48, bytes " + std::to_string(fs::file_size(out)) + ", seconds 0.21\n");
  EXPECT_EQ(run.err, "");
  const gif_test::DecodedGif gif = gif_test::decodeGif(out);
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.composed.size(), 3u);
  // Comparing by index proves the order as well as the quality. The bound is a PSNR and not
  // equality because a GIF frame's palette holds at most 256 colours.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(gif_test::psnr(frames[i], gif.composed[i]), 35.0) << i;
}

TEST_F(GifEncodeCommandTest, RefusesWhatItCannotEncode) {
  const std::vector<gif_test::Frame> frames = gif_test::movingShapes(64, 48, 2);
  const gif_test::Frame wide = gif_test::movingShapes(80, 48, 1)[0];
  fs::create_directories(dir_ / "mixed");
  savePng(frames[0], 64, 48, dir_ / "mixed" / "0001.png");
  savePng(wide, 80, 48, dir_ / "mixed" / "0002.png");
  fs::create_directories(dir_ / "broken");
  std::ofstream(dir_ / "broken" / "0001.png") << "not a PNG";
  fs::create_directories(dir_ / "empty");
  std::ofstream(dir_ / "empty" / "readme.txt") << "no frames here";
  savePng(frames[0], 64, 48, dir_ / "frames" / "0001.png");
  savePng(frames[1], 64, 48, dir_ / "frames" / "0002.png");

  const std::string good = (dir_ / "frames").string(), out = (dir_ / "clip.gif").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  };
  // Code 1 goes with folders and files that cannot be used, code 2 with options that are missing
  // or have an unusable value.
  const std::vector<Case> cases = {
      {{"--frames", (dir_ / "missing").string(), "--fps", "15", "--out", out}, 1, "no folder"},
      {{"--frames", (dir_ / "empty").string(), "--fps", "15", "--out", out}, 1, "no PNG frames"},
      {{"--frames", (dir_ / "mixed").string(), "--fps", "15", "--out", out}, 1, "is 80x48, the first frame 64x48"},
      {{"--frames", (dir_ / "broken").string(), "--fps", "15", "--out", out}, 1, "cannot read"},
      {{"--frames", good, "--fps", "15", "--out", (dir_ / "nowhere" / "clip.gif").string()}, 1, "cannot write"},
      {{"--frames", good, "--fps", "0", "--out", out}, 2, "--fps"},
      {{"--frames", good, "--fps", "fast", "--out", out}, 2, "--fps"},
      {{"--frames", good, "--fps", "15", "--out", out, "--quality", "0"}, 2, "--quality"},
      {{"--frames", good, "--out", out}, 2, "--fps"},
      {{"--frames", good, "--fps", "15"}, 2, "--out"},
  };
  // The cases share one folder and one `out` path, so a file left behind by a refused run would
  // also fail the cases after it. The last check makes sure the missing parent folder of an output
  // path is not created along the way.
  for (const Case& c : cases) {
    std::vector<std::string> args = {"gif", "encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const std::string& a : args) line += " " + a;
    SCOPED_TRACE(line);
    const app_test::CommandRun run = app_test::vantorix(args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  }
}
