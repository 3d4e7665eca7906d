/*
 * Encodes small RGBA clips to files in a fresh folder, reads them back with a separate decoder and
 * compares the composed frames with the sources. Picture checks mostly use the palette found in
 * the file: a shown pixel must be as near its source as the best palette entry, so they don't fix
 * which palette the encoder picks. Other tests cover the header values, what is left on disk after
 * a failure or a cancel, and the colour lookup against its own full search.
 */
#include "engine/gif/GifEncoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "engine/gif/ColourMap.h"
#include "tests/core/TestDir.h"
#include "tests/gif/GifFixture.h"

namespace fs = std::filesystem;
using gif_test::DecodedGif;
using gif_test::decodeGif;
using gif_test::movingShapes;
using gif_test::spans;

namespace {

constexpr int kWidth = 64, kHeight = 48;

// The folder is made anew for each test and removed afterwards, so a listing shows just what the
// test and the encoder put there.
class GifEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vx::testing::freshTestDir("vx-gif"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Gives bare names, in the unspecified order of directory_iterator. Comparing the result with a
  // list is sound while one file is expected; with more it would need sorting.
  std::vector<fs::path> filesInDir() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_)) files.push_back(e.path().filename());
    return files;
  }

  fs::path dir_;
};

// Squared distance over red, green and blue; `p` points at an RGBA pixel whose alpha is not read.
// The largest result, 3 * 255 * 255 = 195075, fits an int easily.
int squared(const std::vector<std::uint8_t>& c, const std::uint8_t* p) {
  const int dr = c[0] - p[0], dg = c[1] - p[1], db = c[2] - p[2];
  return dr * dr + dg * dg + db * db;
}

// Pixels of `shown` that are not a palette colour as near to `source`'s as any.
int notNearest(const gif_test::Frame& source, const gif_test::Frame& shown,
               const std::vector<std::vector<std::uint8_t>>& palette) {
  int wrong = 0;
  for (std::size_t i = 0; i < source.size(); i += 4) {
    // The search runs afresh for each pixel. With an empty palette `best` would stay at the
    // maximum and each pixel would count as wrong.
    int best = std::numeric_limits<int>::max();
    for (const auto& c : palette) best = std::min(best, squared(c, &source[i]));
    const std::vector<std::uint8_t> pixel(shown.begin() + static_cast<std::ptrdiff_t>(i),
                                          shown.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    // Distances are compared, not colours, so either of two equally near entries passes.
    if (squared(pixel, &source[i]) != best) ++wrong;
  }
  return wrong;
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
    // The name is the same in each round, so the later encodes also have to replace an existing
    // file.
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
    // Compares the whole list, so a missing or extra delay fails as well as a wrong one.
    EXPECT_EQ(gif.delays, std::vector<int>(frames.size(), c.delay));
    // A count of 0 means looping for ever and still has to be written, since the decoder reports
    // -1 when the loop block is absent. 65535 is the largest count its two bytes hold.
    EXPECT_EQ(gif.loopCount, c.loopCount);
  }
}

TEST_F(GifEncoderTest, ComposedFramesShowEachFramesNearestPaletteColours) {
  const int still = 4;
  // Frame 4 is a copy of frame 3, which gives the checks on `still` below their repeated frame.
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
    // 35 dB allows a mean squared error of about 20.6, or roughly 4.5 levels a channel. It catches
    // a poor palette, which the nearest-colour check below can't see because it takes the palette
    // as given.
    EXPECT_GE(gif_test::psnr(frames[f], gif.composed[f]), 35.0);
    // Transparency changes nothing: every pixel shows a palette colour as near to the
    // source as any (ties aside, the one the frame alone would have been given).
    EXPECT_EQ(notNearest(frames[f], gif.composed[f], gif.palette), 0);
  }
  // A frame equal to the one before adds nothing but its time.
  EXPECT_EQ(gif.composed[still], gif.composed[still - 1]);
  // In a GIF the delay goes with an image, so a repeated frame still needs one to carry its time;
  // a single pixel is the smallest.
  EXPECT_EQ(gif.rects[still].width * gif.rects[still].height, 1);
  // Later frames hold only what moved, not the whole picture.
  for (std::size_t f = 1; f < frames.size(); ++f) EXPECT_LT(gif.rects[f].width * gif.rects[f].height, kWidth * kHeight);
}

TEST_F(GifEncoderTest, EveryPaletteSizeReadsBackExactly) {
  // Noise over a still background with a noisy patch moving: more codes than the LZW
  // table holds (it starts over within a frame), and transparent pixels beside opaque ones.
  constexpr int kW = 96, kH = 80;
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> byte(0, 255);
  gif_test::Frame background(static_cast<std::size_t>(kW) * kH * 4);
  // Each fourth byte is alpha and stays 255; the noise goes into the colour channels.
  for (std::size_t i = 0; i < background.size(); ++i) background[i] = i % 4 == 3 ? 255 : byte(random);
  std::vector<gif_test::Frame> frames;
  for (int f = 0; f < 4; ++f) {
    gif_test::Frame frame = background;
    // The patch is 50 x 40 and shifts by 7 and 5 pixels a frame. In the last frame it covers x 31
    // to 80 and y 20 to 59, still inside 96 x 80; more frames or larger steps would need these
    // bounds checked again. Halving the bytes keeps the patch's channels at 127 or less.
    for (int y = 5 + f * 5; y < 45 + f * 5; ++y)
      for (int x = 10 + f * 7; x < 60 + f * 7; ++x)
        for (int c = 0; c < 3; ++c) frame[(static_cast<std::size_t>(y) * kW + x) * 4 + c] = byte(random) / 2;
    frames.push_back(std::move(frame));
  }
  // Quality 1 gives two colours (codes of two bits); 3, 7 and 40 the sizes between; 100
  // the most colours.
  for (int quality : {1, 3, 7, 40, 80, 100}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    const fs::path out = dir_ / "noise.gif";
    // The braces fill the options by position: fps, loop count, quality.
    const engine::GifEncodeResult result = engine::encodeGif(spans(frames), kW, kH, {15, 0, quality}, out);
    ASSERT_TRUE(result.ok) << result.error;
    const DecodedGif gif = decodeGif(out);
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.composed.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f)
      EXPECT_EQ(notNearest(frames[f], gif.composed[f], gif.palette), 0) << "frame " << f;
  }
}

TEST_F(GifEncoderTest, AClipOfFewColoursKeepsEachOfThem) {
  // Stripes of 40 colours, then squares of colours the first frame lacks: one shown for a
  // single frame, one for the last. Each must get its own palette entry.
  std::vector<gif_test::Frame> frames(3, gif_test::Frame(static_cast<std::size_t>(kWidth) * kHeight * 4));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &frames[0][(static_cast<std::size_t>(y) * kWidth + x) * 4];
      // x + y runs from 0 to 110 here, so all 40 stripes occur in the picture.
      const int stripe = (x + y) % 40;
      // Stripe 39 gives red 234 and green 60, so neither cast wraps. Red differs from stripe to
      // stripe, which makes the 40 colours distinct.
      p[0] = static_cast<std::uint8_t>(stripe * 6), p[1] = static_cast<std::uint8_t>(255 - stripe * 5);
      p[2] = static_cast<std::uint8_t>(stripe % 2 ? 30 : 200), p[3] = 255;
    }
  // Both copies are taken before the squares are drawn, so frame 2 lacks frame 1's square and the
  // encoder has to paint the stripes back over it.
  frames[1] = frames[2] = frames[0];
  auto square = [](gif_test::Frame& frame, int left, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 5; y < 15; ++y)
      for (int x = left; x < left + 10; ++x) {
        std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        p[0] = r, p[1] = g, p[2] = b;
      }
  };
  // Neither square's blue is 30 or 200, so both colours are new to the clip and bring it to 42. A
  // palette taken from the first frame alone would miss them.
  square(frames[1], 5, 1, 2, 3);
  square(frames[2], 30, 250, 251, 252);
  const fs::path out = dir_ / "stripes.gif";
  const engine::GifEncodeResult result = engine::encodeGif(spans(frames), kWidth, kHeight, {}, out);
  ASSERT_TRUE(result.ok) << result.error;
  const DecodedGif gif = decodeGif(out);
  ASSERT_TRUE(gif.ok) << gif.error;
  ASSERT_EQ(gif.composed.size(), frames.size());
  // Infinity means that no colour byte differs. With room for every colour in the palette, nothing
  // short of an exact copy will do.
  for (std::size_t f = 0; f < frames.size(); ++f)
    EXPECT_EQ(gif_test::psnr(frames[f], gif.composed[f]), std::numeric_limits<double>::infinity()) << "frame " << f;
}

TEST_F(GifEncoderTest, FailuresLeaveNoFileBehind) {
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 3);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // encoder runs. It serves as the false folder below and is the one name expected to remain.
  std::ofstream(dir_ / "plain-file") << "not a folder";
  std::vector<gif_test::Frame> oddSizes = frames;
  // Four bytes less is one pixel short, in frame 1, and the error has to name that index.
  oddSizes[1].resize(oddSizes[1].size() - 4);
  struct Case {
    const char* name;
    std::vector<gif_test::Frame> frames;
    fs::path out;
    engine::GifEncodeOptions options;
    const char* error;
  };
  // The last column is a piece of the expected message, not the whole of it. The first three cases
  // fail on the output path, the others on the frames or options passed in.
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
    // Checked after each case, so a partial or temporary file in this folder is reported under the
    // case that left it.
    EXPECT_EQ(filesInDir(), std::vector<fs::path>{"plain-file"});
  }
}

TEST_F(GifEncoderTest, ProgressRisesToOneAndCancelsAtAnyPoint) {
  const std::vector<gif_test::Frame> frames = movingShapes(kWidth, kHeight, 6);
  const fs::path out = dir_ / "clip.gif";
  // Besides the values, this records how many times the encoder reports; the cancel loop below
  // uses that number as its list of stopping points.
  std::vector<float> seen;
  engine::GifEncodeResult result = engine::encodeGif(spans(frames), kWidth, kHeight, {}, out, [&](float p) {
    seen.push_back(p);
    return true;
  });
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_GE(seen.size(), frames.size());
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  // Equal neighbours pass: progress may stand still but not fall.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // A cancelled export keeps the GIF that was there and leaves no part of the new one.
  const std::uintmax_t before = fs::file_size(out);
  std::vector<gif_test::Frame> other = movingShapes(kWidth, kHeight, 6);
  // Reversing the frames gives a clip that differs from the one already on disk, with the same
  // number of frames.
  std::reverse(other.begin(), other.end());
  for (std::size_t stop = 0; stop < seen.size(); ++stop) {
    SCOPED_TRACE("cancelled at call " + std::to_string(stop));
    std::size_t calls = 0;
    // The callback agrees `stop` times and then refuses: with stop 2 it answers true, true, false
    // and `calls` ends at 3. The count checked below therefore also shows that the encoder asks no
    // further once refused. The last round refuses the final report, so the old file must not be
    // replaced before that call returns.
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
    palette.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
      palette.push_back({static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
                         static_cast<std::uint8_t>(byte(random))});
    // Done before the map is built. Entry 1 then repeats entry 0, and a lookup that lets a later
    // equal entry win would disagree with the full search.
    if (size > 2) palette[1] = palette[0];  // equal entries: the lower index wins
    engine::gif::ColourMap map(palette);
    int wrong = 0;
    for (int k = 0; k < 20000; ++k) {
      // Half random colours, half neighbours of palette entries (the cells' edges).
      auto r = static_cast<std::uint8_t>(byte(random)), g = static_cast<std::uint8_t>(byte(random)),
           b = static_cast<std::uint8_t>(byte(random));
      if (k % 2) {
        const engine::gif::Rgb& p = palette[static_cast<std::size_t>(k) % palette.size()];
        // Moves a channel by -4 to 4. The clamp works on int before the cast: 2 - 4 gives 0, where
        // a bare cast would wrap to 254 and land far from the entry.
        auto near = [&](std::uint8_t v) {
          return static_cast<std::uint8_t>(std::clamp(v + byte(random) % 9 - 4, 0, 255));
        };
        r = near(p.r), g = near(p.g), b = near(p.b);
      }
      // Mismatches are counted and checked once per palette, which avoids a message for each of
      // the 20000 colours.
      if (map.indexOf(r, g, b) != map.bruteForce(r, g, b)) ++wrong;
      if (map.indexOf(r, g, b) != map.bruteForce(r, g, b)) ++wrong;  // the cached answer too
    }
    EXPECT_EQ(wrong, 0);
  }
}
