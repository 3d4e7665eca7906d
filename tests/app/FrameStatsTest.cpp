// The window's frame statistics: percentiles by nearest rank, the histogram's buckets and
// its last one for everything from 50 ms, and long frames counted only after start-up.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/FrameStats.h"

TEST(FrameStats, PercentilesHistogramAndLongFramesAfterStartUp) {
  app::FrameStats s;
  // 0.5 s of start-up with one 80 ms frame, then 99 frames of 4 ms and one of 70 ms.
  s.add(0.1, 80, 16);
  for (int i = 0; i < 99; ++i) s.add(1.0 + i / 60.0, 4.2, 16.7);
  s.add(3.0, 70, 90);
  const auto j = nlohmann::json::parse(s.json());
  EXPECT_EQ(j["frames"], 101);
  EXPECT_DOUBLE_EQ(j["workMs"]["p50"].get<double>(), 4.2);
  EXPECT_DOUBLE_EQ(j["workMs"]["p99"].get<double>(), 70);
  EXPECT_DOUBLE_EQ(j["workMs"]["max"].get<double>(), 80);
  EXPECT_DOUBLE_EQ(j["intervalMs"]["max"].get<double>(), 90);
  EXPECT_EQ(j["workOver50MsAfterStartUp"], 1) << "the start-up frame does not count";
  const auto& h = j["workHistogramMs"];
  ASSERT_EQ(h.size(), 51u);
  EXPECT_EQ(h[4], 99);
  EXPECT_EQ(h[50], 2) << "50 ms and more share the last bucket";
}

TEST(FrameStats, NoFramesIsAnEmptySummary) {
  const auto j = nlohmann::json::parse(app::FrameStats().json());
  EXPECT_EQ(j["frames"], 0);
  EXPECT_TRUE(j["workMs"].empty());
}
