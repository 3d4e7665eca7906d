// `vantorix levels render` run in-process on a small level file: the picture's size, a
// moving hazard's path, a solution's bullet path, and the errors.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../game/SimulateHarness.h"
#include "CommandRun.h"
#include "app/LevelSketch.h"
#include "tests/core/TestDir.h"

namespace {

namespace fs = std::filesystem;
using app_test::vantorix;
using vx::testing::levelRecord;
using vx::testing::Obj;

constexpr int kWidth = 540, kHeight = 960;  // 96 pixels a world unit

// Writes two small levels and a one-tap solution into a fresh folder for each test, runs the real
// command on them, and reads the PNG back to look for the sketch's colours at world positions.
class LevelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vx::testing::freshTestDir("vx-render");
    // Level 1: a wall hazard that moves 2 units up and back, and a barrel that will move
    // 1.5 units up and back once it holds the bullet. Level 2: a straight shot up.
    write("levels.txt",
          levelRecord(1, {{.type = 0, .pos = {-1.5f, -3}, .shooting = true},
                          {.type = 0, .pos = {-1.5f, 3}},
                          {.type = 7, .pos = {1, 0}, .move = {0, 2, 0}},
                          {.type = 0, .pos = {1, -3.5f}, .move = {0, 1.5f, 0}}}) +
              ";" + levelRecord(2, {{.type = 0, .pos = {0, -3}, .shooting = true}, {.type = 0, .pos = {0, 2.5f}}}) +
              ";");
    write("solution.jsonl", "{\"t\":1.0,\"tap\":[1,-1]}\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a command reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  // The extra arguments go last, so a case can give its own `--size` after the default one.
  app_test::CommandRun render(std::vector<std::string> extra) {
    std::vector<std::string> args = {"levels",     "render",
                                     "--levels",   (dir_ / "levels.txt").string(),
                                     "--data-dir", (dir_ / "data").string(),
                                     "--size",     std::to_string(kWidth) + "x" + std::to_string(kHeight)};
    args.insert(args.end(), extra.begin(), extra.end());
    return vantorix(args);
  }

  // The picture's pixels as RGBA; empty when it cannot be read.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Whether a pixel within `reach` pixels of the world point has this colour.
    bool hasColourNear(engine::Vec2 world, unsigned rgb, int reach = 3) const {
      // The picture covers world x from -2.8125 to 2.8125 and y from 5 at the top to -5 at the
      // bottom, so y is flipped. At 540x960 the point (1, 0.5) lands on pixel (366, 432).
      int cx = static_cast<int>((world.x + 2.8125f) * static_cast<float>(width) / 5.625f);
      int cy = static_cast<int>((5 - world.y) * static_cast<float>(height) / 10);
      for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
          // Part of the square may lie outside the picture near an edge; without this skip the
          // index below would leave the buffer.
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
          // Each channel may differ by up to 12, which allows for blended edges. The mask keeps
          // the low byte, since `rgb >> 8` still carries red above green. Alpha is not compared.
          auto near = [](int a, unsigned b) { return std::abs(a - static_cast<int>(b & 0xff)) <= 12; };
          if (near(p[0], rgb >> 16) && near(p[1], rgb >> 8) && near(p[2], rgb)) return true;
        }
      return false;
    }
  };
  // Failure returns a Picture of width 0, which the tests' width checks then catch.
  Picture load(const fs::path& png) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return picture;
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, which is what
    // hasColourNear indexes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    // Copied row by row because a surface's pitch may be larger than width * 4; the padding must
    // not end up in `rgba`.
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
      picture.rgba.insert(picture.rgba.end(), row, row + static_cast<ptrdiff_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return picture;
  }

  fs::path dir_;
};

TEST_F(LevelRenderTest, DrawsTheMovingHazardsPathOverOneCycle) {
  const fs::path out = dir_ / "level1.png";
  app_test::CommandRun run = render({"--level", "1", "--out", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  Picture picture = load(out);
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  const unsigned motion = app::sketch_colours::kMotion;
  // Along the segment the wall sweeps, above its own art...
  for (float y : {0.5f, 1.0f, 1.5f}) EXPECT_TRUE(picture.hasColourNear({1, y}, motion)) << y;
  // The barrel starts at y -3.5 and moves 1.5 up, so its path ends at -2; both samples lie on the
  // upper part of it.
  for (float y : {-2.6f, -2.3f}) EXPECT_TRUE(picture.hasColourNear({1, y}, motion)) << y;
  // ...and nowhere it does not go.
  EXPECT_FALSE(picture.hasColourNear({1, -1}, motion));
  // This column holds only the still shooter and target, at y -3 and 3. The check before it
  // samples the gap between the barrel's path, which ends at -2, and the wall's, which starts at
  // 0.
  EXPECT_FALSE(picture.hasColourNear({-1.5f, 1}, motion));
  // No solution, no bullet path.
  EXPECT_FALSE(picture.hasColourNear({-1.5f, 0}, app::sketch_colours::kBullet));
}

TEST_F(LevelRenderTest, DrawsTheSolutionsBulletPathAndItsTap) {
  const fs::path out = dir_ / "level2.png";
  app_test::CommandRun run =
      render({"--level", "2", "--out", out.string(), "--solution", (dir_ / "solution.jsonl").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  Picture picture = load(out);
  ASSERT_EQ(picture.width, kWidth);
  const unsigned bullet = app::sketch_colours::kBullet;
  // All three samples lie between the shooter at y -3 and the target at 2.5, on the straight line
  // the bullet takes.
  for (float y : {-1.5f, 0.0f, 1.5f}) EXPECT_TRUE(picture.hasColourNear({0, y}, bullet)) << y;
  EXPECT_FALSE(picture.hasColourNear({1, 0}, bullet));
  // The tap is marked where the bullet left, just above the shooting clock.
  bool marked = false;
  // A step of 0.05 units is 4.8 pixels and each look covers 7, so the scan leaves no gap in which
  // the mark could be missed. It runs up x = 0, the shooter's column, although the solution taps
  // at (1, -1).
  for (float y = -3.0f; y <= -1.8f; y += 0.05f)
    marked = marked || picture.hasColourNear({0, y}, app::sketch_colours::kTap);
  EXPECT_TRUE(marked);
}

// An empty solution is valid input: the run still exits with 0 and writes the picture, and only
// the error stream tells that no bullet path could be drawn.
TEST_F(LevelRenderTest, ASolutionThatNeverShootsSaysSoAndStillDraws) {
  write("idle.jsonl", "");
  const fs::path out = dir_ / "idle.png";
  app_test::CommandRun run =
      render({"--level", "2", "--out", out.string(), "--solution", (dir_ / "idle.jsonl").string()});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "vantorix: level 2: the solution fired no bullet\n");
  EXPECT_EQ(load(out).width, kWidth);
}

TEST_F(LevelRenderTest, BadArgumentsAndFilesAreOneLineAndNoPicture) {
  write("bad.jsonl", "{\"t\":1.0,\"tap\":[1,-1]}\nnot json\n");
  const fs::path out = dir_ / "never.png";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;
  } cases[] = {
      {{"--level", "3", "--out", out.string()}, 1, "level 3"},
      {{"--level", "1", "--out", out.string(), "--solution", (dir_ / "missing.jsonl").string()}, 1, "missing.jsonl"},
      {{"--level", "1", "--out", out.string(), "--solution", dir_.string()}, 1, ""},
      {{"--level", "1", "--out", out.string(), "--solution", (dir_ / "bad.jsonl").string()}, 1, "line 2"},
      {{"--level", "1", "--out", out.string(), "--size", "10x10"}, 2, "--size"},
      {{"--level", "x1", "--out", out.string()}, 2, "x1"},
      {{"--out", out.string()}, 2, "--level"},
      {{"--level", "1"}, 2, "--out"},
      {{"--level", "1", "--out", (dir_ / "no-such-dir" / "x.png").string()}, 1, "cannot write"},
  };
  // The level file holds levels 1 and 2 only, so asking for 3 fails with code 1, while unusable or
  // missing options give 2. All the cases share `out`, so a picture written by any of them is
  // caught from then on.
  for (const Case& c : cases) {
    app_test::CommandRun run = render(c.args);
    EXPECT_EQ(run.code, c.code) << c.args[0] << " " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
