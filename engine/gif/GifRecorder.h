#pragma once
// The rolling clip of an attempt: a ring of RGBA8 frames at a fixed size and rate, so it
// always holds the last seconds. Frames come from any view size and are scaled down (an
// average over the source pixels each one covers). The ring is allocated when recording
// first starts and reused by later recordings; a clip still held (a preview on screen, an
// export running) keeps its frames, and the next recording then takes a fresh ring.
// Main thread only; a clip's frames are read-only and may be read from a worker.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct GifRecorderSettings {
  int width = 360, height = 640;
  int fps = 15;
  float seconds = 4;
};

// Frames of one recording, oldest first.
class GifClip {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  int fps() const { return fps_; }
  std::size_t frameCount() const { return frames_.size(); }
  std::span<const std::uint8_t> frame(std::size_t i) const { return frames_[i]; }
  const std::vector<std::span<const std::uint8_t>>& frames() const { return frames_; }

 private:
  friend class GifRecorder;
  std::shared_ptr<const std::vector<std::uint8_t>> store_;  // keeps the frames alive
  std::vector<std::span<const std::uint8_t>> frames_;
  int width_ = 0, height_ = 0, fps_ = 0;
};

class GifRecorder {
 public:
  explicit GifRecorder(GifRecorderSettings settings = {});

  const GifRecorderSettings& settings() const { return settings_; }
  std::size_t capacity() const { return capacity_; }
  std::size_t frameBytes() const;

  // Forgets what was recorded and records from now on.
  void start();
  // Stops and hands over what was recorded (none when nothing was).
  std::shared_ptr<const GifClip> stop();
  bool recording() const { return recording_; }
  std::size_t frameCount() const { return count_; }

  // Whether a frame is due at `time` (seconds, any clock that only goes forward).
  bool wantsFrame(double time) const;
  // Takes the frame shown at `time`: `rgba` is width x height pixels, rows `stride` bytes
  // apart, top row first. Ignored unless recording and a frame is due.
  void addFrame(double time, const std::uint8_t* rgba, int width, int height, std::size_t stride);

 private:
  void scaleInto(std::uint8_t* slot, const std::uint8_t* rgba, int width, int height, std::size_t stride);
  struct Span {
    int begin, end;
  };
  static void spans(int source, int target, std::vector<Span>& out);

  GifRecorderSettings settings_;
  std::size_t capacity_;
  std::shared_ptr<std::vector<std::uint8_t>> store_;
  std::size_t next_ = 0, count_ = 0;
  bool recording_ = false;
  double nextDue_ = 0;
  // The source pixels each target column and row covers, for the last source size.
  std::vector<Span> columns_, rows_;
  int scaledFromWidth_ = 0, scaledFromHeight_ = 0;
  std::vector<std::uint32_t> rowSums_;
  std::vector<std::uint64_t> reciprocals_;  // by pixels a target pixel covers
};

}  // namespace engine
