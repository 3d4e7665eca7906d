/*
 * Keeps the latest seconds of a picture stream in a fixed ring of equally sized RGBA frames. The
 * caller starts a recording, offers frames with their times, and stops to get a clip whose frames
 * point straight into the ring, oldest first. Frames that come too early are dropped, and the rest
 * are averaged or repeated to the target size as they are stored. Clip and recorder share
 * ownership of the ring, which is why a new start may need a fresh one.
 */
#include "engine/gif/GifRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

GifRecorder::GifRecorder(GifRecorderSettings settings) : settings_(settings) {
  settings_.width = std::max(settings_.width, 1);
  settings_.height = std::max(settings_.height, 1);
  settings_.fps = std::clamp(settings_.fps, 1, 100);
  settings_.seconds = std::clamp(settings_.seconds, 0.1f, 60.0f);
  // 15 fps for 4 seconds gives 60 slots. 1 fps for 0.1 seconds rounds to 0, and the minimum of 1
  // keeps the ring's modulo valid.
  capacity_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(settings_.fps * settings_.seconds)));
}

std::size_t GifRecorder::frameBytes() const {
  return static_cast<std::size_t>(settings_.width) * static_cast<std::size_t>(settings_.height) * 4;
}

void GifRecorder::start() {
  // A clip handed out earlier may still be read (preview, export): it keeps its ring.
  if (!store_ || store_.use_count() > 1) store_ = std::make_shared<std::vector<std::uint8_t>>(frameBytes() * capacity_);
  next_ = count_ = 0;
  // Makes the first frame due at once, for any time from 0 up.
  nextDue_ = 0;
  recording_ = true;
}

std::shared_ptr<const GifClip> GifRecorder::stop() {
  recording_ = false;
  if (!store_ || count_ == 0) return nullptr;
  auto clip = std::make_shared<GifClip>();
  // Holding the ring here keeps the frame spans below valid, and raises the use count that start()
  // checks before reusing it.
  clip->store_ = store_;
  clip->width_ = settings_.width;
  clip->height_ = settings_.height;
  clip->fps_ = settings_.fps;
  const std::size_t bytes = frameBytes();
  // Adding capacity_ first keeps the unsigned subtraction from wrapping. With 10 slots, a full
  // ring and next_ = 3, the oldest is slot 3; with only 4 frames and next_ = 4 it is slot 0.
  const std::size_t oldest = (next_ + capacity_ - count_) % capacity_;
  clip->frames_.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i)
    clip->frames_.emplace_back(store_->data() + ((oldest + i) % capacity_) * bytes, bytes);
  return clip;
}

// The small tolerance accepts a frame whose time falls just short of the due time through
// floating-point rounding.
bool GifRecorder::wantsFrame(double time) const { return recording_ && time + 1e-9 >= nextDue_; }

void GifRecorder::addFrame(double time, const std::uint8_t* rgba, int width, int height, std::size_t stride) {
  if (!wantsFrame(time) || !rgba || width < 1 || height < 1) return;
  // At 10 fps, a frame due at 0.20 that arrives at 0.23 leaves the next due at 0.30. If it arrives
  // at 0.38, the next is due at 0.43, so a long gap is not followed by a burst.
  const double period = 1.0 / settings_.fps;
  // On the grid of the rate, never bunched: a late frame does not make the next one early.
  nextDue_ = std::max(nextDue_ + period, time + period * 0.5);
  // Once the ring is full, this slot holds the oldest frame, which is overwritten.
  scaleInto(store_->data() + next_ * frameBytes(), rgba, width, height, stride);
  next_ = (next_ + 1) % capacity_;
  count_ = std::min(count_ + 1, capacity_);
}

// Target pixel i covers source pixels [begin, end): at least one, so a source smaller than
// the target repeats pixels.
void GifRecorder::spans(int source, int target, std::vector<Span>& out) {
  out.resize(static_cast<std::size_t>(target));
  for (int i = 0; i < target; ++i) {
    // Shrinking 10 pixels to 4 gives [0,2), [2,5), [5,7), [7,10), with no gap or overlap. Growing
    // 2 to 4 gives begins 0, 0, 1, 1, each one pixel long. The cap at source - 1 leaves room for
    // that one pixel, and the 64-bit product avoids overflow.
    const int begin = std::min(static_cast<int>(static_cast<long long>(i) * source / target), source - 1);
    const int end = static_cast<int>(static_cast<long long>(i + 1) * source / target);
    out[static_cast<std::size_t>(i)] = {begin, std::clamp(end, begin + 1, source)};
  }
}

void GifRecorder::scaleInto(std::uint8_t* slot, const std::uint8_t* rgba, int width, int height, std::size_t stride) {
  const int tw = settings_.width, th = settings_.height;
  const std::size_t rowBytes = static_cast<std::size_t>(tw) * 4;
  if (width == tw && height == th) {
    // Copied row by row because the source's stride may be larger than its pixels need.
    for (int y = 0; y < th; ++y) std::memcpy(slot + y * rowBytes, rgba + y * stride, rowBytes);
    return;
  }
  // The target size is fixed at construction, so these tables depend only on the source size and
  // are rebuilt when it changes.
  if (width != scaledFromWidth_ || height != scaledFromHeight_) {
    spans(width, tw, columns_);
    spans(height, th, rows_);
    scaledFromWidth_ = width;
    scaledFromHeight_ = height;
    rowSums_.assign(rowBytes, 0);
    // Left empty for very large reductions, which sends every pixel to the plain division below.
    reciprocals_.clear();
    const auto widest = [](const std::vector<Span>& s) {
      int n = 1;
      for (const Span& span : s) n = std::max(n, span.end - span.begin);
      return n;
    };
    // Up to 4095 pixels a target pixel, ((sum + n/2) * m) >> 32 with m = 2^32 / n + 1 is
    // the exact rounded quotient (sums stay below 256 n); a division per channel made the
    // capture the window's slowest step.
    const int most = widest(columns_) * widest(rows_);
    if (most < 4096) {
      reciprocals_.resize(static_cast<std::size_t>(most) + 1);
      for (std::size_t n = 1; n < reciprocals_.size(); ++n) reciprocals_[n] = (std::uint64_t{1} << 32) / n + 1;
    }
  }
  for (int ty = 0; ty < th; ++ty) {
    const Span rows = rows_[static_cast<std::size_t>(ty)];
    // Sums a whole target row at once, so the source is read in memory order; the sums must
    // restart at zero for each row.
    std::fill(rowSums_.begin(), rowSums_.end(), 0u);
    for (int y = rows.begin; y < rows.end; ++y) {
      const std::uint8_t* row = rgba + y * stride;
      std::uint32_t* sum = rowSums_.data();
      for (const Span& columns : columns_) {
        for (int x = columns.begin; x < columns.end; ++x) {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          sum[3] += p[3];
        }
        sum += 4;
      }
    }
    std::uint8_t* out = slot + ty * rowBytes;
    const std::uint32_t* sum = rowSums_.data();
    for (const Span& columns : columns_) {
      const auto n = static_cast<std::uint32_t>((rows.end - rows.begin) * (columns.end - columns.begin));
      // For n = 4 and a sum of 10, m is 2^30 + 1 and (10 + 2) * m >> 32 is 3, which is 2.5 rounded
      // up.
      if (n < reciprocals_.size()) {
        const std::uint64_t m = reciprocals_[n];
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(((sum[c] + n / 2) * m) >> 32);
      } else {
        for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
      }
      out += 4;
      sum += 4;
    }
  }
}

}  // namespace engine
