#pragma once
// The window's `--stats FILE`: how long each frame's work took (input, update, drawing;
// not the wait for the next frame) and how far apart frames came, written as one JSON
// object when the window closes: the count, percentiles and the longest of both, a
// histogram of work in whole milliseconds (the last bucket holds 50 ms and more), and how
// many frames after start-up (the first second) took over 50 ms. Recording a frame
// allocates nothing: the samples have room for an hour at 240 frames a second.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

class FrameStats {
 public:
  static constexpr int kBuckets = 51;
  static constexpr double kStartUpSeconds = 1.0;
  static constexpr double kLongFrameMs = 50.0;

  FrameStats();
  // One frame: `at` seconds since the window opened, its work and the gap since the last.
  void add(double at, double workMs, double intervalMs);
  std::size_t frames() const { return work_.size(); }
  std::string json() const;
  // Writes json() to `file`; false and the reason when it cannot.
  bool write(const std::filesystem::path& file, std::string& error) const;

 private:
  std::vector<double> work_, interval_;
  long histogram_[kBuckets] = {};
  long longAfterStart_ = 0;
  double seconds_ = 0;
};

}  // namespace app
