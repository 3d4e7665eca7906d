// The rolling clip: it keeps the last frames at its rate within the memory it took once,
// scales any view down to its size by averaging, and a clip still held keeps its frames
// when the next recording starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gif/GifRecorder.h"

using engine::GifClip;
using engine::GifRecorder;
using engine::GifRecorderSettings;

namespace {

// A view of `w` x `h` pixels all of one grey `value` (alpha 255).
std::vector<std::uint8_t> flat(int w, int h, std::uint8_t value) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, value);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

GifRecorderSettings small() { return {.width = 4, .height = 2, .fps = 10, .seconds = 0.5f}; }

// Offers a frame of grey `value` at every 60th of a second from `from` to `to`.
void offer(GifRecorder& r, double from, double to, int w, int h, int& value) {
  for (int i = 0; from + i / 60.0 < to - 1e-9; ++i) {
    const double t = from + i / 60.0;
    auto px = flat(w, h, static_cast<std::uint8_t>(value));
    if (r.wantsFrame(t)) ++value;
    r.addFrame(t, px.data(), w, h, static_cast<std::size_t>(w) * 4);
  }
}

}  // namespace

TEST(GifRecorder, KeepsTheLastFramesAtItsRateInTheMemoryItTookOnce) {
  GifRecorder r(small());
  ASSERT_EQ(r.capacity(), 5u);
  r.start();
  int value = 0;
  offer(r, 0, 2.0, 4, 2, value);  // 2 s at 10 fps offered at 60: 20 taken, 5 kept
  EXPECT_EQ(value, 20);
  EXPECT_EQ(r.frameCount(), 5u);
  auto clip = r.stop();
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->frameCount(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(clip->frame(i)[0], 15 + i) << "oldest first, the last five";
  EXPECT_FALSE(r.recording());
  EXPECT_FALSE(r.wantsFrame(3.0));
}

TEST(GifRecorder, ReusesItsRingUnlessAClipStillHoldsIt) {
  GifRecorder r(small());
  r.start();
  int value = 0;
  offer(r, 0, 0.3, 4, 2, value);
  const std::uint8_t* first = r.stop()->frame(0).data();  // the clip is let go at once
  r.start();
  offer(r, 0, 0.3, 4, 2, value);
  auto held = r.stop();
  EXPECT_EQ(held->frame(0).data(), first) << "the same ring when nothing holds it";
  const std::uint8_t heldValue = held->frame(0)[0];
  r.start();
  EXPECT_EQ(r.frameCount(), 0u) << "a new recording starts empty";
  offer(r, 0, 1.0, 4, 2, value);
  EXPECT_EQ(held->frame(0)[0], heldValue) << "a held clip keeps its frames";
  EXPECT_NE(r.stop()->frame(0).data(), held->frame(0).data());
}

TEST(GifRecorder, ScalesAnyViewToItsSizeByAveraging) {
  GifRecorder r({.width = 2, .height = 1, .fps = 10, .seconds = 1});
  // 4 x 2 view: the left half 0 and 100, the right half 200 and 40 (per row).
  std::vector<std::uint8_t> px(32, 255);
  const std::uint8_t rows[2][4] = {{0, 0, 200, 200}, {100, 100, 40, 40}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) px[(y * 4 + x) * 4 + c] = rows[y][x];
  r.start();
  r.addFrame(0, px.data(), 4, 2, 16);
  // A view smaller than the clip repeats its pixels.
  auto one = flat(1, 1, 77);
  r.addFrame(0.2, one.data(), 1, 1, 4);
  auto clip = r.stop();
  ASSERT_EQ(clip->frameCount(), 2u);
  const auto f = clip->frame(0);
  EXPECT_EQ(f[0], 50);
  EXPECT_EQ(f[4], 120);
  EXPECT_EQ(f[3], 255);
  EXPECT_EQ(clip->frame(1)[0], 77);
  EXPECT_EQ(clip->frame(1)[4], 77);
}

// The rounded average of every target pixel, as the plain division gives it, for the
// uneven spans of the window's sizes (540x960 to 360x640 covers 1, 2 or 4 pixels) and a
// large reduction.
TEST(GifRecorder, AveragesRoundLikeAPlainDivision) {
  const struct { int w, h; } views[] = {{540, 960}, {1080, 1920}, {7, 5}};
  for (const auto view : views) {
    GifRecorder r({.width = 6, .height = 4, .fps = 10, .seconds = 1});
    std::vector<std::uint8_t> px(static_cast<std::size_t>(view.w) * view.h * 4);
    std::uint32_t state = 12345;
    for (auto& p : px) p = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    r.start();
    r.addFrame(0, px.data(), view.w, view.h, static_cast<std::size_t>(view.w) * 4);
    const auto f = r.stop()->frame(0);
    for (int ty = 0; ty < 4; ++ty) {
      for (int tx = 0; tx < 6; ++tx) {
        const int x0 = tx * view.w / 6, x1 = (tx + 1) * view.w / 6;
        const int y0 = ty * view.h / 4, y1 = (ty + 1) * view.h / 4;
        for (int c = 0; c < 4; ++c) {
          std::uint32_t sum = 0, n = 0;
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) sum += px[(static_cast<std::size_t>(y) * view.w + x) * 4 + c];
          ASSERT_EQ(f[(ty * 6 + tx) * 4 + c], (sum + n / 2) / n)
              << view.w << "x" << view.h << " at " << tx << "," << ty;
        }
      }
    }
  }
}

TEST(GifRecorder, NothingRecordedIsNoClip) {
  GifRecorder r(small());
  EXPECT_FALSE(r.stop());
  r.start();
  EXPECT_FALSE(r.stop());
  auto px = flat(4, 2, 9);
  r.addFrame(0, px.data(), 4, 2, 16);  // not recording: ignored
  EXPECT_EQ(r.frameCount(), 0u);
}
