#include "engine/gif/GifEncoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "engine/gif/ColourMap.h"
#include "tests/gif/GifFixture.h"

namespace fs = std::filesystem;
using gif_test::DecodedGif;
using gif_test::decodeGif;
using gif_test::movingShapes;
using gif_test::spans;

namespace {

constexpr int kWidth = 64, kHeight = 48;

class GifEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vx-gif-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<fs::path> filesInDir() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename());
    return files;
  }

  fs::path dir_;
};

int squared(const std::vector<std::uint8_t>& c, const std::uint8_t* p) {
  const int dr = c[0] - p[0], dg = c[1] - p[1], db = c[2] - p[2];
  return dr * dr + dg * dg + db * db;
}

}  // namespace

TEST_F(GifEncoderTest, ReadsBackAsTheFramesSizeDelayAndLoop) {
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 5);
  struct Case {
    int fps, loopCount, delay;
  };
  // 100 / fps rounded: 6.67 -> 7, 3.33 -> 3, 12.5 -> 13.
  for (const Case c : {Case{15, 0, 7}, Case{30, 3, 3}, Case{8, 65535, 13}}) {
    SCOPED_TRACE("fps " + std::to_string(c.fps) + ", loop " + std::to_string(c.loopCount));
    const fs::path out = dir_ / "clip.gif";
    engine::GifEncodeOptions options;
    options.fps = c.fps;
    options.loopCount = c.loopCount;
    const engine::GifEncodeResult result = engine::encodeGif(spans(frames), kWidth, kHeight, options, out);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytes, fs::file_size(out));
    const DecodedGif gif = decodeGif(out);
    ASSERT_TRUE(gif.ok) << gif.error;
    EXPECT_EQ(gif.width, kWidth);
    EXPECT_EQ(gif.height, kHeight);
    EXPECT_EQ(gif.composed.size(), frames.size());
    EXPECT_EQ(gif.delays, std::vector<int>(frames.size(), c.delay));
    EXPECT_EQ(gif.loopCount, c.loopCount);
  }
}

TEST_F(GifEncoderTest, ComposedFramesShowEachFramesNearestPaletteColours) {
  const int still = 4;
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 9, still);
  const fs::path out = dir_ / "clip.gif";
  const engine::GifEncodeResult result = engine::encodeGif(spans(frames), kWidth, kHeight, {}, out);
  ASSERT_TRUE(result.ok) << result.error;
  const DecodedGif gif = decodeGif(out);
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.composed.size(), frames.size());
  ASSERT_FALSE(gif.palette.empty());

  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_GE(gif_test::psnr(frames[f], gif.composed[f]), 35.0);
    // Transparency changes nothing: every pixel shows a palette colour as near to the
    // source as any (ties aside, the one the frame alone would have been given).
    int wrong = 0;
    for (std::size_t i = 0; i < frames[f].size(); i += 4) {
      int best = std::numeric_limits<int>::max();
      for (const auto& c : gif.palette) best = std::min(best, squared(c, &frames[f][i]));
      const std::vector<std::uint8_t> shown(gif.composed[f].begin() + static_cast<std::ptrdiff_t>(i),
                                            gif.composed[f].begin() + static_cast<std::ptrdiff_t>(i) + 3);
      if (squared(shown, &frames[f][i]) != best) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
  // A frame equal to the one before adds nothing but its time.
  EXPECT_EQ(gif.composed[still], gif.composed[still - 1]);
  EXPECT_EQ(gif.rects[still].width * gif.rects[still].height, 1);
  // Later frames hold only what moved, not the whole picture.
  for (std::size_t f = 1; f < frames.size(); ++f) EXPECT_LT(gif.rects[f].width * gif.rects[f].height, kWidth * kHeight);
}

TEST_F(GifEncoderTest, FailuresLeaveNoFileBehind) {
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 3);
  std::ofstream(dir_ / "plain-file") << "not a folder";
  std::vector<gif_test::Frame> oddSizes = frames;
  oddSizes[1].resize(oddSizes[1].size() - 4);
  struct Case {
    const char* name;
    std::vector<gif_test::Frame> frames;
    fs::path out;
    engine::GifEncodeOptions options;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"missing folder", frames, dir_ / "missing" / "clip.gif", {}, "cannot write"},
      {"folder is a file", frames, dir_ / "plain-file" / "clip.gif", {}, "cannot write"},
      {"target is a folder", frames, dir_, {}, "cannot write"},
      {"frames of another size", oddSizes, dir_ / "clip.gif", {}, "frame 1 has"},
      {"no frames", {}, dir_ / "clip.gif", {}, "no frames"},
      {"fps 0", frames, dir_ / "clip.gif", {0, 0, 80}, "fps 0"},
      {"quality 101", frames, dir_ / "clip.gif", {15, 0, 101}, "quality 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::GifEncodeResult result = engine::encodeGif(spans(c.frames), kWidth, kHeight, c.options, c.out);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
    EXPECT_EQ(filesInDir(), std::vector<fs::path>{"plain-file"});
  }
}

TEST_F(GifEncoderTest, ProgressRisesToOneAndCancelsAtAnyPoint) {
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 6);
  const fs::path out = dir_ / "clip.gif";
  std::vector<float> seen;
  engine::GifEncodeResult result = engine::encodeGif(spans(frames), kWidth, kHeight, {}, out, [&](float p) {
    seen.push_back(p);
    return true;
  });
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_GE(seen.size(), frames.size());
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // A cancelled export keeps the GIF that was there and leaves no part of the new one.
  const std::uintmax_t before = fs::file_size(out);
  std::vector<gif_test::Frame> other = movingShapes(kWidth, kHeight, 6);
  std::reverse(other.begin(), other.end());
  for (std::size_t stop = 0; stop < seen.size(); ++stop) {
    SCOPED_TRACE("cancelled at call " + std::to_string(stop));
    std::size_t calls = 0;
    result = engine::encodeGif(spans(other), kWidth, kHeight, {}, out, [&](float) { return calls++ < stop; });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "cancelled");
    EXPECT_EQ(calls, stop + 1);
    EXPECT_EQ(filesInDir(), std::vector<fs::path>{"clip.gif"});
    EXPECT_EQ(fs::file_size(out), before);
  }
}

TEST(GifColourMap, AgreesWithTheFullSearch) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int size : {1, 2, 16, 255}) {
    SCOPED_TRACE("palette of " + std::to_string(size));
    std::vector<engine::gif::Rgb> palette;
    for (int i = 0; i < size; ++i)
      palette.push_back({static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                         static_cast<std::uint8_t>(byte(random))});
    if (size > 2) palette[1] = palette[0];  // equal entries: the lower index wins
    engine::gif::ColourMap map(palette);
    int wrong = 0;
    for (int k = 0; k < 20000; ++k) {
      // Half random colours, half neighbours of palette entries (the cells' edges).
      auto r = static_cast<std::uint8_t>(byte(random)), g = static_cast<std::uint8_t>(byte(random)),
           b = static_cast<std::uint8_t>(byte(random));
      if (k % 2) {
        const engine::gif::Rgb& p = palette[static_cast<std::size_t>(k) % palette.size()];
        auto near = [&](std::uint8_t v) {
          return static_cast<std::uint8_t>(std::clamp(v + byte(random) % 9 - 4, 0, 255));
        };
        r = near(p.r), g = near(p.g), b = near(p.b);
      }
      if (map.indexOf(r, g, b) != map.bruteForce(r, g, b)) ++wrong;
      if (map.indexOf(r, g, b) != map.bruteForce(r, g, b)) ++wrong;  // the cached answer too
    }
    EXPECT_EQ(wrong, 0);
  }
}
